/*
 * Turns a pet table into a JSON tree and lays such a tree back over a table. On the way out,
 * tableToJson gives each pet twice over: its raw blocks as hex, and the same bytes decoded into
 * named fields and pictures. On the way in, applyJson fixes the pet count, then hands each entry
 * to applyPet, which calls the readers for hex, fields and frames. These write straight into the
 * caller's table as they go and stop at the first bad value. A `where` string grows on the way
 * down the calls, so that an error can name the exact place.
 */
#include "io/json_codec.h"

#include "data/field_map.h"
#include "data/frame_pixels.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonValue>

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

namespace mokorin {

namespace {

// Shared by both directions: framesToJson writes these two characters and applyFrames refuses a
// row with any other.
constexpr QChar Black = u'#';
constexpr QChar White = u'.';

const QString ShinkaCondKey = QStringLiteral("ShinkaCond");

// The name goes over with its length, so it needs no terminating zero. Writer and reader both
// build their keys here, which is what makes a written key found again.
QString keyOf(const FieldInfo& f) {
    return QString::fromLatin1(f.name.data(), static_cast<qsizetype>(f.name.size()));
}

// Any width other than 2 is taken as a single byte, here and in writeField.
int readField(const PetTable& t, int pet, int offset, int width) {
    return width == 2 ? t.paramWord(pet, offset) : t.paramByte(pet, offset);
}

// The casts cut off high bits without notice, so `value` must already fit the width. applyField
// sees to that by giving readInt the matching upper limit.
void writeField(PetTable& t, int pet, int offset, int width, int value) {
    if (width == 2) {
        t.setParamWord(pet, offset, static_cast<std::uint16_t>(value));
    } else {
        t.setParamByte(pet, offset, static_cast<std::uint8_t>(value));
    }
}

// Gives two lowercase digits per byte, so the text is exactly twice as long as the block. readHex
// depends on that length but takes either case.
QString hexOf(std::span<const std::uint8_t> bytes) {
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(bytes.data()),
                                          static_cast<qsizetype>(bytes.size()))
                                   .toHex());
}

// Builds three shapes from one parameter block: plain fields as numbers, conditions as an array of
// objects, and life stone fields as one array per field. A condition value is thus found at
// [c][key], but a life stone value at [key][s]. applyFields walks the same three shapes.
QJsonObject fieldsToJson(const PetTable& t, int pet) {
    QJsonObject fields;
    for (const FieldInfo& f : paramFields()) {
        fields.insert(keyOf(f), readField(t, pet, f.offset, f.width));
    }
    QJsonArray conds;
    for (int c = 0; c < ConditionCount; ++c) {
        QJsonObject cond;
        for (const FieldInfo& f : condFields()) {
            cond.insert(keyOf(f), readField(t, pet, condField(c, f.offset), f.width));
        }
        conds.append(cond);
    }
    fields.insert(ShinkaCondKey, conds);
    for (const FieldInfo& f : lifeStoneFields()) {
        QJsonArray slotValues;
        for (int s = 0; s < LifeStoneSlots; ++s) {
            // Slot 0 lies at the field's own offset and each further slot LSStride bytes on.
            slotValues.append(readField(t, pet, f.offset + Field::LSStride * s, f.width));
        }
        fields.insert(keyOf(f), slotValues);
    }
    return fields;
}

// Nests as frame, row, character, with one string per row, so the column x is the index into the
// string.
QJsonArray framesToJson(const ImageBlock& image) {
    QJsonArray frames;
    for (int s = 0; s < FrameCount; ++s) {
        QJsonArray rows;
        for (int y = 0; y < FrameSide; ++y) {
            // The row starts all white, so only set pixels need writing below.
            QString row(FrameSide, White);
            for (int x = 0; x < FrameSide; ++x) {
                if (framePixel(image, s, x, y)) {
                    row[x] = Black;
                }
            }
            rows.append(row);
        }
        frames.append(rows);
    }
    return frames;
}

// --- reading -------------------------------------------------------------

using Applied = Result<void>;

// Leaves the error's `value` and `pet` unset; readInt and applyJson fill them in afterwards where
// they have something to say.
Error badJson(Flaw flaw, const QString& where, std::int64_t limit = 0) {
    return Error{
        .kind = ErrorKind::BadJson, .flaw = flaw, .limit = limit, .detail = where.toStdString()};
}

// A missing key arrives as Undefined and an explicit null as Null. Both must be caught before a
// type check, which would refuse them.
bool given(const QJsonValue& v) {
    return !v.isUndefined() && !v.isNull();
}

Result<int> readInt(const QJsonValue& v, int min, int max, const QString& where) {
    const double d = v.toDouble(-1.0);
    if (!v.isDouble() || !std::isfinite(d) || d != std::floor(d) || d < min || d > max) {
        Error e = badJson(Flaw::NotInteger, where, max);
        e.value = min;
        return e;
    }
    return static_cast<int>(d);
}

// Fills `out` completely or not at all: the text must have exactly two digits per byte of `out`,
// and nothing is copied until all of them have passed.
Applied readHex(const QJsonValue& v, const QString& where, std::span<std::uint8_t> out) {
    const QString text = v.toString();
    const auto digits = static_cast<qsizetype>(out.size() * 2);
    bool ok = v.isString() && text.size() == digits;
    // QByteArray::fromHex skips characters that are not hex digits instead of failing. Without
    // this loop, a text of the right length with a stray letter would give too few bytes and leave
    // the end of the block as it was.
    for (qsizetype i = 0; ok && i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        ok = (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
    }
    if (!ok) {
        return badJson(Flaw::NotHex, where, digits);
    }
    const QByteArray bytes = QByteArray::fromHex(text.toLatin1());
    std::copy(bytes.begin(), bytes.end(), out.begin());
    return {};
}

// Only the upper size is limited. A shorter array passes, and its callers loop over the entries
// present, so the remaining slots keep their values. Too many entries give the same NotArray flaw
// as a value of another type.
Applied expectArray(const QJsonValue& v, qsizetype maxSize, const QString& where) {
    if (!v.isArray() || v.toArray().size() > maxSize) {
        return badJson(Flaw::NotArray, where, maxSize);
    }
    return {};
}

Applied expectObject(const QJsonValue& v, const QString& where) {
    if (!v.isObject()) {
        return badJson(Flaw::NotObject, where);
    }
    return {};
}

// Sets the field at `offset` from `v`, limited only by the field's width:
// values the editor's lists cannot show are kept, as the editor keeps them.
Applied applyField(const QJsonValue& v, const FieldInfo& f, int offset, const QString& where,
                   int pet, PetTable& t) {
    const Result<int> value = readInt(v, 0, f.width == 2 ? 0xFFFF : 0xFF, where);
    if (!value) {
        return value.error();
    }
    writeField(t, pet, offset, f.width, *value);
    return {};
}

// Looks up each known field by its key instead of walking the keys of the JSON. Values are written
// one at a time, so those before a bad one have already taken effect when the error returns.
Applied applyFields(const QJsonObject& fields, const QString& where, int pet, PetTable& t) {
    for (const FieldInfo& f : paramFields()) {
        const QJsonValue v = fields.value(keyOf(f));
        if (given(v)) {
            if (Applied r = applyField(v, f, f.offset, where + u'.' + keyOf(f), pet, t); !r) {
                return r;
            }
        }
    }

    const QJsonValue condsValue = fields.value(ShinkaCondKey);
    if (given(condsValue)) {
        const QString condsWhere = where + u'.' + ShinkaCondKey;
        if (Applied r = expectArray(condsValue, ConditionCount, condsWhere); !r) {
            return r;
        }
        const QJsonArray conds = condsValue.toArray();
        for (int c = 0; c < conds.size(); ++c) {
            // A null entry holds its place: [null, {...}] changes the second condition only.
            if (!given(conds[c])) {
                continue;
            }
            const QString condWhere = condsWhere + QStringLiteral("[%1]").arg(c);
            if (Applied r = expectObject(conds[c], condWhere); !r) {
                return r;
            }
            const QJsonObject cond = conds[c].toObject();
            for (const FieldInfo& f : condFields()) {
                const QJsonValue v = cond.value(keyOf(f));
                if (!given(v)) {
                    continue;
                }
                // The offsets of condFields are relative to one condition; condField turns them
                // into an offset in the whole parameter block.
                if (Applied r = applyField(v, f, condField(c, f.offset),
                                           condWhere + u'.' + keyOf(f), pet, t);
                    !r) {
                    return r;
                }
            }
        }
    }

    for (const FieldInfo& f : lifeStoneFields()) {
        const QJsonValue slotsValue = fields.value(keyOf(f));
        if (!given(slotsValue)) {
            continue;
        }
        const QString slotsWhere = where + u'.' + keyOf(f);
        if (Applied r = expectArray(slotsValue, LifeStoneSlots, slotsWhere); !r) {
            return r;
        }
        const QJsonArray slotValues = slotsValue.toArray();
        for (int s = 0; s < slotValues.size(); ++s) {
            if (!given(slotValues[s])) {
                continue;
            }
            if (Applied r = applyField(slotValues[s], f, f.offset + Field::LSStride * s,
                                       slotsWhere + QStringLiteral("[%1]").arg(s), pet, t);
                !r) {
                return r;
            }
        }
    }
    return {};
}

// Frames change pixel bits only; each slot's width/height bytes stay.
Applied applyFrames(const QJsonValue& framesValue, const QString& where, ImageBlock& image) {
    if (Applied r = expectArray(framesValue, FrameCount, where); !r) {
        return r;
    }
    const QJsonArray frames = framesValue.toArray();
    for (int s = 0; s < frames.size(); ++s) {
        if (!given(frames[s])) {
            continue;
        }
        const QString frameWhere = where + QStringLiteral("[%1]").arg(s);
        const QJsonArray rows = frames[s].toArray();
        // The list of frames may be short, but a frame that is given must be whole: exactly
        // FrameSide rows, each of FrameSide characters. A null row is refused as well, since it is
        // not a string.
        if (!frames[s].isArray() || rows.size() != FrameSide) {
            return badJson(Flaw::NotFrame, frameWhere, FrameSide);
        }
        for (int y = 0; y < FrameSide; ++y) {
            const QString row = rows[y].toString();
            const bool ok = rows[y].isString() && row.size() == FrameSide &&
                            std::all_of(row.begin(), row.end(),
                                        [](QChar c) { return c == Black || c == White; });
            if (!ok) {
                return badJson(Flaw::NotFrameRow, frameWhere + QStringLiteral("[%1]").arg(y),
                               FrameSide);
            }
            for (int x = 0; x < FrameSide; ++x) {
                // White pixels are written too, so a '.' clears a dot that the "image" hex has
                // just set.
                setFramePixel(image, s, x, y, row[x] == Black);
            }
        }
    }
    return {};
}

// `number` must be a valid row, as applyJson has checked. The order of the steps matters: each hex
// block replaces its whole row, so if it came last it would wipe out the named values. With both
// "param" and a changed field in one entry, the field wins.
Applied applyPet(const QJsonObject& pet, int number, const QString& where, PetTable& t) {
    if (const QJsonValue v = pet.value(u"param"); given(v)) {
        if (Applied r = readHex(v, where + QStringLiteral(".param"), t.PetParam[number]); !r) {
            return r;
        }
    }
    if (const QJsonValue v = pet.value(u"image"); given(v)) {
        if (Applied r = readHex(v, where + QStringLiteral(".image"), t.PetImage[number]); !r) {
            return r;
        }
    }
    if (const QJsonValue v = pet.value(u"fields"); given(v)) {
        const QString fieldsWhere = where + QStringLiteral(".fields");
        if (Applied r = expectObject(v, fieldsWhere); !r) {
            return r;
        }
        if (Applied r = applyFields(v.toObject(), fieldsWhere, number, t); !r) {
            return r;
        }
    }
    if (const QJsonValue v = pet.value(u"frames"); given(v)) {
        if (Applied r = applyFrames(v, where + QStringLiteral(".frames"), t.PetImage[number]); !r) {
            return r;
        }
    }
    return {};
}

} // namespace

// Row 0 and rows above the count are left out. "magic" is for the reader's eye: applyJson does not
// look at it.
QJsonObject tableToJson(const PetTable& table, QByteArrayView magic) {
    QJsonArray pets;
    for (int p = 1; p <= table.PetCount; ++p) {
        QJsonObject pet;
        pet.insert(u"number", p);
        pet.insert(u"param", hexOf(table.PetParam[p]));
        pet.insert(u"image", hexOf(table.PetImage[p]));
        pet.insert(u"fields", fieldsToJson(table, p));
        pet.insert(u"frames", framesToJson(table.PetImage[p]));
        pets.append(pet);
    }
    QJsonObject root;
    root.insert(u"petCount", table.PetCount);
    root.insert(u"magic", QString::fromLatin1(magic.toByteArray().toHex()));
    root.insert(u"pets", pets);
    return root;
}

// "petCount" must be present, unlike most keys, because readInt refuses an undefined value. It is
// read first since every pet number is checked against it.
Result<void> applyJson(const QJsonObject& root, PetTable& table) {
    const Result<int> petCount =
        readInt(root.value(u"petCount"), 1, MaxPet, QStringLiteral("petCount"));
    if (!petCount) {
        return petCount.error();
    }
    const int count = *petCount;
    table.PetCount = static_cast<std::int16_t>(count);

    const QJsonValue petsValue = root.value(u"pets");
    // Without "pets" the call still succeeds, having changed the count alone.
    if (!given(petsValue)) {
        return {};
    }
    if (!petsValue.isArray()) {
        return badJson(Flaw::NotArray, QStringLiteral("pets"));
    }
    const QJsonArray pets = petsValue.toArray();
    // One more than the count, so that a pet number is its own index; entry 0 stays unused.
    std::vector<bool> seen(static_cast<std::size_t>(count) + 1);
    for (qsizetype i = 0; i < pets.size(); ++i) {
        const QString where = QStringLiteral("pets[%1]").arg(i);
        if (Applied r = expectObject(pets[i], where); !r) {
            return r;
        }
        const QJsonObject pet = pets[i].toObject();
        const QString numberWhere = where + QStringLiteral(".number");
        // The number, not the position in the array, picks the row, so entries may come in any
        // order and pets may be left out. With a count of 3, a number of 4 is refused.
        const Result<int> numberRead = readInt(pet.value(u"number"), 1, count, numberWhere);
        if (!numberRead) {
            return numberRead.error();
        }
        const int number = *numberRead;
        // A second entry for one pet is almost surely a slip in a script.
        if (seen[static_cast<std::size_t>(number)]) {
            Error e = badJson(Flaw::RepeatedPet, numberWhere);
            e.pet = number;
            return e;
        }
        seen[static_cast<std::size_t>(number)] = true;
        if (Applied r = applyPet(pet, number, where, table); !r) {
            return r;
        }
    }
    return {};
}

} // namespace mokorin
