// check, diff and graph: reading a table whole and reporting on it.

#include "tools/mkctool/commands.h"

#include "data/chara_file.h"
#include "data/frame_pixels.h"
#include "data/pet_diff.h"
#include "data/pet_graph.h"
#include "frames/frame_layout.h"
#include "frames/sheet.h"
#include "io/chara_file_io.h"
#include "io/evolution_text.h"
#include "io/field_captions.h"
#include "io/file_io.h"
#include "io/graph_dot.h"
#include "io/problem_text.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <algorithm>
#include <span>

namespace mokorin::mkctool {

namespace {

// Returns Same when the text was written, so a caller compares with Same only to learn whether
// printing worked; its own verdict comes later. The result of fail() is dropped because these
// commands report trouble with their own code.
int print(const QString& text) {
    if (!writeStdout(text)) {
        fail(QStringLiteral("標準出力に書き込めません。"));
        return Trouble;
    }
    return Same;
}

// The rule's id as one word, as the first scripts read it: "valueOutsideList".
QString camelKey(std::string_view key) {
    // Each hyphen is dropped and raises the letter after it: "value-outside-list" becomes
    // "valueOutsideList".
    QString word;
    bool upper = false;
    for (const char c : key) {
        if (c == '-') {
            upper = true;
            continue;
        }
        word += upper ? QChar(c).toUpper() : QChar(c);
        upper = false;
    }
    return word;
}

// Builds one object in three steps: the keys every problem has, the keys its place adds, and the
// readable text. `rule` and `problem` are the same id in two spellings.
QJsonObject problemJson(const PetTable& table, const Problem& p) {
    const std::string_view key = ruleOf(p.rule).key;
    // A string_view need not end in a zero byte, so the length is passed along.
    QJsonObject o{{QStringLiteral("rule"), QString::fromLatin1(key.data(), key.size())},
                  {QStringLiteral("problem"), camelKey(key)},
                  {QStringLiteral("severity"), severityKey(p.severity)},
                  {QStringLiteral("pet"), p.pet}};
    switch (p.place) {
    case Place::Field:
        // `p.field` must be set for this place, as it is read without a check. If no site is found
        // at its offset, the four keys below are left out and the rest of the object still stands.
        if (const FieldSite* site = fieldSiteAt(p.field->offset)) {
            o.insert(QStringLiteral("field"), fieldPath(*site));
            o.insert(QStringLiteral("offset"), site->offset);
            o.insert(QStringLiteral("value"), p.value);
            // The upper end is worked out from the table at hand, so the same field can report a
            // different `max` for another file.
            o.insert(QStringLiteral("max"), listEnd(table, *site->field));
        }
        break;
    case Place::Frame: o.insert(QStringLiteral("slot"), p.index); break;
    case Place::Condition: o.insert(QStringLiteral("condition"), p.index); break;
    case Place::LifeStone: o.insert(QStringLiteral("lifeStone"), p.index); break;
    case Place::File: o.insert(QStringLiteral("count"), p.count); break;
    // The pet's number is already in the object, so this place adds nothing.
    case Place::Pet: break;
    }
    o.insert(QStringLiteral("text"), problemText(table, p));
    return o;
}

// Reads `path` whole into `table`, keeping the first bytes as `magic`;
// reports failure and returns false.
bool readTable(const QString& path, PetTable& table, QByteArray& magic) {
    // Reads the bytes itself instead of calling LoadCharaFile(), because runDiff() also compares
    // the first bytes of the files and needs them next to the decoded table.
    const Result<QByteArray> file = readWholeFile(path, MaxCharaFileBytes);
    if (!file) {
        failRead(path, file.error());
        return false;
    }
    // A view into `file` without a copy, valid only while `file` lives.
    const auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(file->constData()),
                                 static_cast<std::size_t>(file->size()));
    if (const Result<void> decoded = DecodeCharaFile(bytes, table); !decoded) {
        failRead(path, decoded.error());
        return false;
    }
    // Set only once decoding has succeeded; after a failure `magic` is as the caller passed it.
    magic = file->left(std::size(CharaMagic));
    return true;
}

// Starts as a row of dots and turns the set pixels into '#', so the row is always FrameSide
// characters long.
QString frameRow(const ImageBlock& image, int slot, int y) {
    QString row(FrameSide, u'.');
    for (int x = 0; x < FrameSide; ++x) {
        if (framePixel(image, slot, x, y)) {
            row[x] = u'#';
        }
    }
    return row;
}

// The header bytes in decimal, joined by commas. Both reports also compare these texts to tell
// whether two headers differ.
QString headerText(const ImageBlock& image, int slot) {
    QStringList bytes;
    for (int i = 0; i < FrameHeaderBytes; ++i) {
        bytes << QString::number(image[static_cast<std::size_t>(frameOffset(slot) + i)]);
    }
    return bytes.join(u',');
}

// Both ends are included: 6 and 8 give a range, 6 and 6 just the one pet.
QString petRange(int first, int last) {
    return first == last ? QStringLiteral("ペット %1").arg(first)
                         : QStringLiteral("ペット %1〜%2").arg(first).arg(last);
}

// Writes the pet count, the first bytes if they differ, and then each changed pet with its fields,
// its unnamed bytes and its frames. `diff` must come from these two tables, since the frames are
// drawn from `a` and `b` by the pet numbers and slots it lists.
QString diffText(const QString& pathA, const PetTable& a, const QByteArray& magicA,
                 const QString& pathB, const PetTable& b, const QByteArray& magicB,
                 const TableDiff& diff) {
    QString out = QStringLiteral("ペットの数: %1").arg(diff.countBefore);
    if (diff.countAfter != diff.countBefore) {
        // The extra pets start one after the smaller count: from 5 to 8 they are 6 to 8, found
        // only in the second file; from 8 to 5 they are the same pets, found only in the first.
        const bool grew = diff.countAfter > diff.countBefore;
        // The range and the path go into a single arg call, so a path that contains "%3" is not
        // itself taken for a placeholder.
        out += QStringLiteral(" → %1（%2 は %3 にだけあります）")
                   .arg(diff.countAfter)
                   .arg(petRange(std::min(diff.countBefore, diff.countAfter) + 1,
                                 std::max(diff.countBefore, diff.countAfter)),
                        grew ? pathB : pathA);
    }
    out += u'\n';
    // The first bytes are not part of the decoded tables handed to diffTables(), so they are
    // compared separately here and again in runDiff()'s verdict.
    if (magicA != magicB) {
        out += QStringLiteral("先頭の 3 バイト: %1 → %2\n")
                   .arg(QString::fromLatin1(magicA.toHex(' ')),
                        QString::fromLatin1(magicB.toHex(' ')));
    }
    for (const PetDiff& pet : diff.pets) {
        out += QStringLiteral("\nペット %1:\n").arg(pet.pet);
        for (const FieldChange& f : pet.fields) {
            out += QStringLiteral("  %1: %2 → %3\n")
                       .arg(fieldLabel(*f.site))
                       .arg(f.before)
                       .arg(f.after);
        }
        for (const ByteChange& byte : pet.bytes) {
            // Two hex digits with a leading zero: 10 prints as 0x0a.
            out += QStringLiteral("  名前のないバイト %1: 0x%2 → 0x%3\n")
                       .arg(byte.offset)
                       .arg(byte.before, 2, 16, QLatin1Char('0'))
                       .arg(byte.after, 2, 16, QLatin1Char('0'));
        }
        const ImageBlock& imageA = a.PetImage[static_cast<std::size_t>(pet.pet)];
        const ImageBlock& imageB = b.PetImage[static_cast<std::size_t>(pet.pet)];
        for (const FrameChange& frame : pet.frames) {
            const QString header = QStringLiteral("%1 → %2").arg(headerText(imageA, frame.slot),
                                                                 headerText(imageB, frame.slot));
            // Only the header bytes differ, so the rows would be identical on both sides; one line
            // with the two headers is enough.
            if (!frame.pixels) {
                out +=
                    QStringLiteral("  %1: 幅と高さだけ %2\n").arg(frameTitle(frame.slot), header);
                continue;
            }
            out += QStringLiteral("  %1:\n").arg(frameTitle(frame.slot));
            // Draws the two versions side by side, row by row, and puts a star behind each row
            // that differs.
            for (int y = 0; y < FrameSide; ++y) {
                const QString before = frameRow(imageA, frame.slot, y);
                const QString after = frameRow(imageB, frame.slot, y);
                out += QStringLiteral("    %1  %2%3\n")
                           .arg(before, after, before == after ? QString() : QStringLiteral("  *"));
            }
            // A frame with changed pixels may have a changed header as well; it is then given
            // below the drawing.
            if (headerText(imageA, frame.slot) != headerText(imageB, frame.slot)) {
                out += QStringLiteral("    幅と高さ %1\n").arg(header);
            }
        }
    }
    // The same condition as runDiff()'s result, so this sentence appears exactly when the command
    // returns Same.
    if (diff.same() && magicA == magicB) {
        out += QStringLiteral("違いはありません。\n");
    }
    return out;
}

QJsonArray frameRowsJson(const ImageBlock& image, int slot) {
    QJsonArray rows;
    for (int y = 0; y < FrameSide; ++y) {
        rows.append(frameRow(image, slot, y));
    }
    return rows;
}

// The header as an array of numbers, for programs; headerText() gives the same bytes as one
// string.
QJsonArray headerJson(const ImageBlock& image, int slot) {
    QJsonArray bytes;
    for (int i = 0; i < FrameHeaderBytes; ++i) {
        bytes.append(image[static_cast<std::size_t>(frameOffset(slot) + i)]);
    }
    return bytes;
}

// One object per difference, each with `what` and both values as `a` and
// `b`: the pet count, the first three bytes, a field (its dump path), a byte
// no field names, a frame (its rows as the dump writes them; `headerA` and
// `headerB` when its width and height bytes differ too).
QJsonArray diffJson(const PetTable& a, const QByteArray& magicA, const PetTable& b,
                    const QByteArray& magicB, const TableDiff& diff) {
    // Stays empty when nothing differs, so equal files print an empty array and not a sentence.
    QJsonArray out;
    if (diff.countAfter != diff.countBefore) {
        out.append(QJsonObject{{QStringLiteral("what"), QStringLiteral("petCount")},
                               {QStringLiteral("a"), diff.countBefore},
                               {QStringLiteral("b"), diff.countAfter}});
    }
    if (magicA != magicB) {
        out.append(QJsonObject{{QStringLiteral("what"), QStringLiteral("magic")},
                               {QStringLiteral("a"), QString::fromLatin1(magicA.toHex())},
                               {QStringLiteral("b"), QString::fromLatin1(magicB.toHex())}});
    }
    for (const PetDiff& pet : diff.pets) {
        for (const FieldChange& f : pet.fields) {
            out.append(QJsonObject{{QStringLiteral("what"), QStringLiteral("field")},
                                   {QStringLiteral("pet"), pet.pet},
                                   {QStringLiteral("field"), fieldPath(*f.site)},
                                   {QStringLiteral("offset"), f.site->offset},
                                   {QStringLiteral("a"), f.before},
                                   {QStringLiteral("b"), f.after}});
        }
        for (const ByteChange& byte : pet.bytes) {
            out.append(QJsonObject{{QStringLiteral("what"), QStringLiteral("byte")},
                                   {QStringLiteral("pet"), pet.pet},
                                   {QStringLiteral("offset"), byte.offset},
                                   {QStringLiteral("a"), byte.before},
                                   {QStringLiteral("b"), byte.after}});
        }
        const ImageBlock& imageA = a.PetImage[static_cast<std::size_t>(pet.pet)];
        const ImageBlock& imageB = b.PetImage[static_cast<std::size_t>(pet.pet)];
        for (const FrameChange& frame : pet.frames) {
            // A frame whose header alone changed still carries `a` and `b`, with equal rows; the
            // header keys below then show the difference.
            QJsonObject o{{QStringLiteral("what"), QStringLiteral("frame")},
                          {QStringLiteral("pet"), pet.pet},
                          {QStringLiteral("slot"), frame.slot},
                          {QStringLiteral("a"), frameRowsJson(imageA, frame.slot)},
                          {QStringLiteral("b"), frameRowsJson(imageB, frame.slot)}};
            if (headerText(imageA, frame.slot) != headerText(imageB, frame.slot)) {
                o.insert(QStringLiteral("headerA"), headerJson(imageA, frame.slot));
                o.insert(QStringLiteral("headerB"), headerJson(imageB, frame.slot));
            }
            out.append(o);
        }
    }
    return out;
}

QString dotString(const QString& text) {
    QString quoted = text;
    // Backslashes must be doubled first. The other way round, the backslash just put before each
    // quote would be doubled too and the quote would end the string early. The text a"b becomes
    // "a\"b".
    quoted.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\""));
    return u'"' + quoted + u'"';
}

// The evolution graph of `pets` (sorted) in DOT: a node per pet, an edge per
// pair of pets labelled with each way it evolves, as the graph window draws
// it. Red where an edge is on a cycle or leads to no pet; dashed where it
// leads to no pet or takes a life stone only.
QString dotText(const PetTable& table, const std::vector<int>& pets, Stones stones) {
    constexpr auto Red = QLatin1StringView(", color=red, fontcolor=red");
    std::vector<EvolutionEdge> edges = evolutionEdges(table, stones);
    // binary_search() relies on `pets` being in ascending order. Only the start of an edge is
    // tested, so an edge that leads to no pet is kept if it starts at a chosen one.
    std::erase_if(
        edges, [&](const EvolutionEdge& e) { return !std::ranges::binary_search(pets, e.from); });
    // Made after the filter, so the number of arrows given to the graph's attributes counts only
    // what is drawn.
    const std::vector<EvolutionArrow> arrows = evolutionArrows(edges);
    QString out = QStringLiteral("digraph pets {\n    graph [%1];\n    node [shape=circle];\n")
                      .arg(dotGraphAttributes(static_cast<int>(arrows.size())));
    for (const int pet : pets) {
        out += QStringLiteral("    %1 [label=\"%1\"];\n").arg(pet);
    }
    // Targets that are no pets, gathered while the edges are written. The edges wait in `lines` so
    // that every node, these included, is declared ahead of them.
    std::vector<int> missing;
    QString lines;
    for (const EvolutionArrow& a : arrows) {
        if (a.dangling) {
            missing.push_back(a.to);
        }
        // DOT breaks a label at the escape, not at a raw newline.
        const QString label = dotString(arrowLabel(table, a)).replace(u'\n', QStringLiteral("\\n"));
        // The numbers go in first and the three strings in one call, so a "%4" inside a label is
        // left as it is. An empty string stands for an attribute the edge does not need.
        lines +=
            QStringLiteral("    %1 -> %2 [label=%3%4%5];\n")
                .arg(a.from)
                .arg(a.to)
                .arg(label, a.dangling || a.inCycle ? QString(Red) : QString(),
                     a.dangling || a.stonesOnly() ? QStringLiteral(", style=dashed") : QString());
    }
    // Several arrows can lead to the same absent pet. unique() drops only neighbours that are
    // equal, so the list is sorted first, and each such node is declared once.
    std::ranges::sort(missing);
    missing.erase(std::unique(missing.begin(), missing.end()), missing.end());
    for (const int pet : missing) {
        out += QStringLiteral("    %1 [label=\"%1\"%2, style=dashed];\n").arg(pet).arg(Red);
    }
    return out + lines + QStringLiteral("}\n");
}

} // namespace

// Draws the whole table, or with a pet number only that pet's family. Either way the numbers
// handed to dotText() must be in ascending order.
int runGraph(const QString& path, const std::optional<QString>& petText, Stones stones) {
    auto table = makeStartupTable();
    if (const Result<void> loaded = LoadCharaFile(path, *table); !loaded) {
        return failRead(path, loaded.error());
    }
    std::vector<int> pets;
    if (petText) {
        // Checked after loading, since the highest number allowed is the table's own pet count.
        const std::optional<int> pet = parsePlainNumber(*petText);
        if (!pet || *pet < 1 || *pet > table->PetCount) {
            return usageError(QStringLiteral("--pet は 1〜%1 の整数で指定してください: %2")
                                  .arg(table->PetCount)
                                  .arg(*petText));
        }
        pets = familyOf(*table, *pet, stones);
    } else {
        // Pets are numbered from 1 up to and including the count, which also gives the sorted
        // order dotText() needs.
        for (int p = 1; p <= table->PetCount; ++p) {
            pets.push_back(p);
        }
    }
    if (!writeStdout(dotText(*table, pets, stones))) {
        return fail(QStringLiteral("標準出力に書き込めません。"));
    }
    return Success;
}

// Returns Same, Found or Trouble, so a script can tell files that differ from files that could not
// be read or a report that could not be printed.
int runDiff(const QString& pathA, const QString& pathB, bool json) {
    auto a = makeStartupTable();
    auto b = makeStartupTable();
    QByteArray magicA;
    QByteArray magicB;
    // If the first file fails, the second is not read. readTable() has already reported the
    // reason, so only the code is returned.
    if (!readTable(pathA, *a, magicA) || !readTable(pathB, *b, magicB)) {
        return Trouble;
    }
    const TableDiff diff = diffTables(*a, *b);
    const QString out =
        json ? QString::fromUtf8(QJsonDocument(diffJson(*a, magicA, *b, magicB, diff))
                                     .toJson(QJsonDocument::Indented))
             : diffText(pathA, *a, magicA, pathB, *b, magicB, diff);
    // A report that could not be written outranks the verdict: the caller gets Trouble even if the
    // files are equal.
    if (const int printed = print(out); printed != Same) {
        return printed;
    }
    return diff.same() && magicA == magicB ? Same : Found;
}

// `least` goes into listedProblems(), so the report, the counts and the result all rest on the
// same list.
int runCheck(const QString& path, bool json, Severity least) {
    auto table = makeStartupTable();
    if (const Result<void> loaded = LoadCharaFile(path, *table); !loaded) {
        failRead(path, loaded.error());
        return Trouble;
    }
    const std::vector<Problem> problems = listedProblems(*table, least);
    QString out;
    if (json) {
        // With no problems this prints an empty array, so the output is valid JSON in either case.
        QJsonArray list;
        for (const Problem& p : problems) {
            list.append(problemJson(*table, p));
        }
        out = QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Indented));
    } else {
        // Indexed by the severity's numeric value, so the three severities must have the values 0
        // to 2.
        int counts[3] = {};
        for (const Problem& p : problems) {
            out += problemLine(*table, p) + u'\n';
            ++counts[static_cast<int>(p.severity)];
        }
        QStringList parts;
        // Fixes the order of the summary and leaves out what did not occur: 2 errors, no warning
        // and 1 notice give two parts, and the total printed before them is 3.
        for (const Severity s : {Severity::Error, Severity::Warning, Severity::Notice}) {
            if (counts[static_cast<int>(s)] > 0) {
                parts << QStringLiteral("%1 %2")
                             .arg(severityWord(s))
                             .arg(counts[static_cast<int>(s)]);
            }
        }
        out += problems.empty() ? QStringLiteral("問題はありません。\n")
                                : QStringLiteral("問題: %1 件（%2）\n")
                                      .arg(problems.size())
                                      .arg(parts.join(QStringLiteral("、")));
    }
    if (const int printed = print(out); printed != Same) {
        return printed;
    }
    // Only an error stops the pet program; the rest is for a person to weigh.
    const bool error = std::ranges::any_of(
        problems, [](const Problem& p) { return p.severity == Severity::Error; });
    // Warnings and notices alone give Same, although the report lists them.
    return error ? Found : Same;
}

} // namespace mokorin::mkctool
