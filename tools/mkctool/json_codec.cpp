/*
 * Converts a pet table to a JSON object and applies such an object onto an existing table. Writing
 * gives each pet twice: as raw hex blocks, and as named fields and pixel rows; reading takes
 * either form and lets the readable one win. Readers return nullopt on success or a message that
 * starts with the JSON path, and the first error ends the run. Apart from petCount and each pet's
 * number, an absent or null key leaves the table as it was. Values are stored as they are checked,
 * so those before an error stay applied.
 */
#include "tools/mkctool/json_codec.h"

#include "data/field_map.h"
#include "frames/frame_layout.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonValue>

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

namespace mokorin {

namespace {

// framesToJson writes these two characters and applyFrames accepts no others, so changing one
// makes files dumped earlier unreadable.
constexpr QChar Black = u'#';
constexpr QChar White = u'.';

const QString ShinkaCondKey = QStringLiteral("ShinkaCond");

// The name is passed with its length, so it need not end in a null byte. Writing and reading both
// build their keys here, which keeps them matched.
QString keyOf(const FieldInfo& f) {
    return QString::fromLatin1(f.name.data(), static_cast<qsizetype>(f.name.size()));
}

// Width 2 selects the word accessor; any other width is treated as one byte.
int readField(const PetTable& t, int pet, int offset, int width) {
    return width == 2 ? t.paramWord(pet, offset) : t.paramByte(pet, offset);
}

// The casts would cut a larger value down silently, so the value has to fit the width already;
// applyField checks that before calling.
void writeField(PetTable& t, int pet, int offset, int width, int value) {
    if (width == 2) {
        t.setParamWord(pet, offset, static_cast<std::uint16_t>(value));
    } else {
        t.setParamByte(pet, offset, static_cast<std::uint8_t>(value));
    }
}

QString hexOf(std::span<const std::uint8_t> bytes) {
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(bytes.data()),
                                          static_cast<qsizetype>(bytes.size()))
                                   .toHex());
}

// Reads through the same field lists, offsets and keys that applyFields writes through, so a
// change to one has to be made in the other. Conditions become an array of objects, while each
// life stone field becomes one array with a value per slot.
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
            // Slots repeat at a fixed stride: slot 0 is at f.offset itself, slot 2 at f.offset + 2
            // * LSStride.
            slotValues.append(readField(t, pet, f.offset + Field::LSStride * s, f.width));
        }
        fields.insert(keyOf(f), slotValues);
    }
    return fields;
}

QJsonArray framesToJson(const ImageBlock& image) {
    QJsonArray frames;
    for (int s = 0; s < FrameCount; ++s) {
        QJsonArray rows;
        for (int y = 0; y < FrameSide; ++y) {
            // The row starts all white, so the loop only has to mark the black pixels.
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

using Error = std::optional<QString>;

// QJsonObject::value() returns an undefined value for a missing key, so a missing key and an
// explicit null are both treated as "leave this alone".
bool given(const QJsonValue& v) {
    return !v.isUndefined() && !v.isNull();
}

// Accepts whole numbers from min to max: 3 and 3.0 pass, 3.5 and "3" do not. The range is tested
// on the double, before the cast, so the cast cannot overflow. On an error `out` keeps its old
// value.
Error readInt(const QJsonValue& v, int min, int max, const QString& where, int& out) {
    const double d = v.toDouble(-1.0);
    if (!v.isDouble() || !std::isfinite(d) || d != std::floor(d) || d < min || d > max) {
        return QStringLiteral("%1: %2〜%3 の整数でなければなりません。")
            .arg(where)
            .arg(min)
            .arg(max);
    }
    out = static_cast<int>(d);
    return std::nullopt;
}

// The text must fill `out` exactly, two digits a byte: a 4-byte span takes 8 digits. Either case
// is accepted, and nothing is copied unless the whole text passes.
Error readHex(const QJsonValue& v, const QString& where, std::span<std::uint8_t> out) {
    const QString text = v.toString();
    const auto digits = static_cast<qsizetype>(out.size() * 2);
    bool ok = v.isString() && text.size() == digits;
    // QByteArray::fromHex() skips characters that are not hex digits, which would give fewer bytes
    // than expected, so each one is checked first.
    for (qsizetype i = 0; ok && i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        ok = (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
    }
    if (!ok) {
        return QStringLiteral("%1: %2 桁の16進の文字列でなければなりません。")
            .arg(where)
            .arg(digits);
    }
    const QByteArray bytes = QByteArray::fromHex(text.toLatin1());
    std::copy(bytes.begin(), bytes.end(), out.begin());
    return std::nullopt;
}

// A shorter array is fine: callers loop over the elements present, and the slots past its end keep
// their values. The upper limit is what keeps the callers' indexes inside the table.
Error expectArray(const QJsonValue& v, qsizetype maxSize, const QString& where) {
    if (!v.isArray() || v.toArray().size() > maxSize) {
        return QStringLiteral("%1: 要素 %2 個までの配列でなければなりません。")
            .arg(where)
            .arg(maxSize);
    }
    return std::nullopt;
}

Error expectObject(const QJsonValue& v, const QString& where) {
    if (!v.isObject()) {
        return QStringLiteral("%1: オブジェクトでなければなりません。").arg(where);
    }
    return std::nullopt;
}

// Sets the field at `offset` from `v`, limited only by the field's width:
// values the editor's lists cannot show are kept, as the editor keeps them.
Error applyField(const QJsonValue& v, const FieldInfo& f, int offset, const QString& where, int pet,
                 PetTable& t) {
    int value = 0;
    // The limit is 65535 for a two-byte field and 255 otherwise, so writeField never has to cut
    // the value.
    if (auto e = readInt(v, 0, f.width == 2 ? 0xFFFF : 0xFF, where, value)) {
        return e;
    }
    writeField(t, pet, offset, f.width, value);
    return std::nullopt;
}

// Looks up only the keys the field lists know, so an unknown key in the object is ignored without
// an error.
Error applyFields(const QJsonObject& fields, const QString& where, int pet, PetTable& t) {
    for (const FieldInfo& f : paramFields()) {
        const QJsonValue v = fields.value(keyOf(f));
        if (given(v)) {
            if (auto e = applyField(v, f, f.offset, where + u'.' + keyOf(f), pet, t)) {
                return e;
            }
        }
    }

    const QJsonValue condsValue = fields.value(ShinkaCondKey);
    if (given(condsValue)) {
        const QString condsWhere = where + u'.' + ShinkaCondKey;
        if (auto e = expectArray(condsValue, ConditionCount, condsWhere)) {
            return e;
        }
        const QJsonArray conds = condsValue.toArray();
        for (int c = 0; c < conds.size(); ++c) {
            // A null element holds its place in the array: [null, {...}] leaves condition 0 alone
            // and changes condition 1.
            if (!given(conds[c])) {
                continue;
            }
            const QString condWhere = condsWhere + QStringLiteral("[%1]").arg(c);
            if (auto e = expectObject(conds[c], condWhere)) {
                return e;
            }
            const QJsonObject cond = conds[c].toObject();
            for (const FieldInfo& f : condFields()) {
                const QJsonValue v = cond.value(keyOf(f));
                if (!given(v)) {
                    continue;
                }
                if (auto e = applyField(v, f, condField(c, f.offset), condWhere + u'.' + keyOf(f),
                                        pet, t)) {
                    return e;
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
        if (auto e = expectArray(slotsValue, LifeStoneSlots, slotsWhere)) {
            return e;
        }
        const QJsonArray slotValues = slotsValue.toArray();
        for (int s = 0; s < slotValues.size(); ++s) {
            if (!given(slotValues[s])) {
                continue;
            }
            if (auto e = applyField(slotValues[s], f, f.offset + Field::LSStride * s,
                                    slotsWhere + QStringLiteral("[%1]").arg(s), pet, t)) {
                return e;
            }
        }
    }
    return std::nullopt;
}

// Frames change pixel bits only; each slot's width/height bytes stay.
Error applyFrames(const QJsonValue& framesValue, const QString& where, ImageBlock& image) {
    if (auto e = expectArray(framesValue, FrameCount, where)) {
        return e;
    }
    const QJsonArray frames = framesValue.toArray();
    for (int s = 0; s < frames.size(); ++s) {
        if (!given(frames[s])) {
            continue;
        }
        const QString frameWhere = where + QStringLiteral("[%1]").arg(s);
        const QJsonArray rows = frames[s].toArray();
        // Unlike the outer array, a frame cannot be partial: it needs exactly FrameSide rows, or
        // null to skip it.
        if (!frames[s].isArray() || rows.size() != FrameSide) {
            return QStringLiteral("%1: %2 行の配列でなければなりません。")
                .arg(frameWhere)
                .arg(FrameSide);
        }
        for (int y = 0; y < FrameSide; ++y) {
            const QString row = rows[y].toString();
            // The length test also guards the pixel loop below, which reads row[x] for x up to
            // FrameSide - 1.
            const bool ok = rows[y].isString() && row.size() == FrameSide &&
                            std::all_of(row.begin(), row.end(),
                                        [](QChar c) { return c == Black || c == White; });
            if (!ok) {
                return QStringLiteral(
                           "%1[%2]: 「#」（黒）と「.」（白）だけの %3 文字でなければなりません。")
                    .arg(frameWhere)
                    .arg(y)
                    .arg(FrameSide);
            }
            for (int x = 0; x < FrameSide; ++x) {
                setFramePixel(image, s, x, y, row[x] == Black);
            }
        }
    }
    return std::nullopt;
}

// The order matters. The raw blocks go in first and the readable forms over them, so in a full
// dump an edit to "fields" or "frames" takes effect although the old hex is still there. The
// reverse also holds: a changed "param" is overwritten wherever "fields" still gives the old
// value.
Error applyPet(const QJsonObject& pet, int number, const QString& where, PetTable& t) {
    if (const QJsonValue v = pet.value(u"param"); given(v)) {
        if (auto e = readHex(v, where + QStringLiteral(".param"), t.PetParam[number])) {
            return e;
        }
    }
    if (const QJsonValue v = pet.value(u"image"); given(v)) {
        if (auto e = readHex(v, where + QStringLiteral(".image"), t.PetImage[number])) {
            return e;
        }
    }
    if (const QJsonValue v = pet.value(u"fields"); given(v)) {
        const QString fieldsWhere = where + QStringLiteral(".fields");
        if (auto e = expectObject(v, fieldsWhere)) {
            return e;
        }
        if (auto e = applyFields(v.toObject(), fieldsWhere, number, t)) {
            return e;
        }
    }
    if (const QJsonValue v = pet.value(u"frames"); given(v)) {
        if (auto e = applyFrames(v, where + QStringLiteral(".frames"), t.PetImage[number])) {
            return e;
        }
    }
    return std::nullopt;
}

} // namespace

// Pets are numbered from 1, and the same number indexes PetParam and PetImage, so entry 0 is not
// written. The magic goes out as hex for the reader's information; applyJson does not look at it.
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

// petCount is required, since a missing value fails readInt. Without "pets" only the count
// changes, and pets that are not listed keep the contents `table` came with.
std::optional<QString> applyJson(const QJsonObject& root, PetTable& table) {
    int count = 0;
    if (auto e = readInt(root.value(u"petCount"), 1, MaxPet, QStringLiteral("petCount"), count)) {
        return e;
    }
    // The new count is stored before the pets are applied, and it is this count, not the table's
    // earlier one, that limits their numbers below.
    table.PetCount = static_cast<std::int16_t>(count);

    const QJsonValue petsValue = root.value(u"pets");
    if (!given(petsValue)) {
        return std::nullopt;
    }
    if (!petsValue.isArray()) {
        return QStringLiteral("pets: 配列でなければなりません。");
    }
    const QJsonArray pets = petsValue.toArray();
    // One extra element lets the pet number be the index directly: with a count of 3 the indexes
    // run from 0 to 3, and 0 goes unused.
    std::vector<bool> seen(static_cast<std::size_t>(count) + 1);
    for (qsizetype i = 0; i < pets.size(); ++i) {
        const QString where = QStringLiteral("pets[%1]").arg(i);
        if (auto e = expectObject(pets[i], where)) {
            return e;
        }
        const QJsonObject pet = pets[i].toObject();
        int number = 0;
        // Entries are matched by number and not by position, so they may come in any order and
        // leave gaps.
        if (auto e = readInt(pet.value(u"number"), 1, count, where + QStringLiteral(".number"),
                             number)) {
            return e;
        }
        // A second entry for one pet is almost surely a slip in a script.
        if (seen[static_cast<std::size_t>(number)]) {
            return QStringLiteral("%1.number: ペット %2 がすでに出てきています。")
                .arg(where)
                .arg(number);
        }
        seen[static_cast<std::size_t>(number)] = true;
        if (auto e = applyPet(pet, number, where, table)) {
            return e;
        }
    }
    return std::nullopt;
}

} // namespace mokorin
