// The catalogue's HTML read back as XML and its PDF read by poppler's tools:
// links that land, pictures that decode to the frames, every pet and caption
// in the text, the font embedded, the same bytes every time.

#include "frames/catalogue.h"
#include "frames/catalogue_pages.h"

#include "frames/anim_gif.h"
#include "frames/catalogue_fixture.h"
#include "frames/frame_layout.h"
#include "io/evolution_text.h"
#include "io/field_captions.h"

#include <QDateTime>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace mokorin {
namespace {

using test::catalogueTable;

// A picture as the page embeds it. Width and height come from the tag's attributes and are 0 if
// missing; the real size is known only after decoding `bytes`.
struct Picture {
    QString type;
    QByteArray bytes;
    int width = 0;
    int height = 0;
    QString alt;
};

// What the XML reader finds in the HTML: ids, links, pictures and the text.
struct ReadHtml {
    QString lang;
    // A set, so that inserting an id a second time is noticed. Links keep their repeats and, like
    // the pictures, stay in document order.
    std::set<QString> ids;
    std::vector<QString> links;
    std::vector<Picture> pictures;
    QString text;
};

// Goes through the page once and gathers what the tests ask about. Problems are reported as
// failures on the way, and whatever was read is still returned.
ReadHtml readHtml(const QByteArray& html) {
    ReadHtml read;
    QXmlStreamReader xml(html);
    // atEnd() is also true after a syntax error, so a broken page ends the loop and is reported
    // below it.
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isCharacters()) {
            // The text of all elements is joined without separators, with entities already turned
            // back into characters.
            read.text += xml.text();
        }
        if (!xml.isStartElement()) {
            continue;
        }
        const QXmlStreamAttributes a = xml.attributes();
        if (xml.name() == u"html") {
            read.lang = a.value(QLatin1String("lang")).toString();
        }
        if (a.hasAttribute(QLatin1String("id"))) {
            EXPECT_TRUE(read.ids.insert(a.value(QLatin1String("id")).toString()).second)
                << "id twice";
        }
        if (a.hasAttribute(QLatin1String("href"))) {
            read.links.push_back(a.value(QLatin1String("href")).toString());
        }
        if (xml.name() == u"img") {
            // Takes only pictures carried inside the page. The first group is the type, the second
            // the base64 data.
            static const QRegularExpression dataUri(
                QStringLiteral("^data:(image/\\w+);base64,(.*)$"));
            const QRegularExpressionMatch m =
                dataUri.match(a.value(QLatin1String("src")).toString());
            // Without a match the captures are empty, so a picture with no bytes is still added
            // and the count stays that of the img tags.
            EXPECT_TRUE(m.hasMatch()) << "a picture from elsewhere";
            read.pictures.push_back(
                {m.captured(1), QByteArray::fromBase64(m.captured(2).toLatin1()),
                 a.value(QLatin1String("width")).toInt(), a.value(QLatin1String("height")).toInt(),
                 a.value(QLatin1String("alt")).toString()});
        }
    }
    // XML is stricter than HTML: an unclosed tag or a bare ampersand is an error here, though a
    // browser would put up with it.
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString() << " at line "
                                 << xml.lineNumber();
    return read;
}

TEST(CatalogueHtml, ReadsAsXmlWithEveryLinkLandingAndEveryFrameAsStored) {
    const auto table = catalogueTable();
    // 1 and 16 are the ends of the range, since the refusal test below expects errors for 0 and
    // 17.
    for (const int scale : {1, 4, 16}) {
        SCOPED_TRACE(scale);
        CatalogueChoice choice = defaultCatalogueChoice(*table);
        choice.scale = scale;
        // These characters have a meaning in markup. The title comes back whole from the reader
        // only if it was escaped.
        choice.title = QStringLiteral("<a&b> \"図鑑\"");
        const Result<QByteArray> html = catalogueHtml(*table, choice);
        ASSERT_TRUE(html.ok());
        const ReadHtml read = readHtml(*html);
        EXPECT_EQ(read.lang, QStringLiteral("ja"));
        EXPECT_TRUE(read.text.contains(choice.title));
        for (const QString& link : read.links) {
            // Links may only point inside the page. Taking off the # leaves the id that has to
            // exist.
            ASSERT_TRUE(link.startsWith(u'#')) << link.toStdString();
            EXPECT_TRUE(read.ids.contains(link.mid(1))) << link.toStdString();
        }
        // The exact count is needed first, because pet and slot are worked out from a picture's
        // position.
        ASSERT_EQ(read.pictures.size(), std::size_t{3 * FrameCount});
        for (std::size_t i = 0; i < read.pictures.size(); ++i) {
            const Picture& p = read.pictures[i];
            // Pictures run through all slots of a pet before the next pet, so index FrameCount + 2
            // is pet 2, slot 2.
            const int pet = static_cast<int>(i) / FrameCount + 1;
            const int slot = static_cast<int>(i) % FrameCount;
            QImage decoded;
            // Naming the format makes the load fail for data of any other kind.
            ASSERT_TRUE(decoded.loadFromData(p.bytes, "PNG"));
            EXPECT_EQ(p.type, QStringLiteral("image/png"));
            EXPECT_EQ(decoded.size(), QSize(16 * scale, 16 * scale));
            // The tag's size has to match the picture's own, or the browser would scale it and
            // blur the dots.
            EXPECT_EQ(QSize(p.width, p.height), decoded.size());
            EXPECT_EQ(p.alt, frameCaptionText(slot));
            // Brought to the format of cataloguePicture first, so that only the colours are
            // compared and not the way they are stored.
            EXPECT_EQ(decoded.convertToFormat(QImage::Format_RGB32),
                      test::cataloguePicture(pet, slot, scale))
                << "pet " << pet << " slot " << slot;
        }
    }
}

TEST(CatalogueHtml, SaysWhatEachPetEvolvesIntoAndFrom) {
    const auto table = catalogueTable();
    CatalogueChoice choice = defaultCatalogueChoice(*table);
    choice.pets = {2, 1}; // pet 3 left out: named, not linked
    const Result<QByteArray> html = catalogueHtml(*table, choice);
    ASSERT_TRUE(html.ok());
    // The raw markup, needed to check order and missing links; `read` holds what the page says
    // once parsed.
    const QString text = QString::fromUtf8(*html);
    const ReadHtml read = readHtml(*html);
    EXPECT_EQ(read.ids, (std::set<QString>{QStringLiteral("pet-1"), QStringLiteral("pet-2")}));
    // Contents, 1's evolution into 2, 2's 進化元 1.
    EXPECT_EQ(std::multiset<QString>(read.links.begin(), read.links.end()),
              (std::multiset<QString>{QStringLiteral("#pet-1"), QStringLiteral("#pet-2"),
                                      QStringLiteral("#pet-2"), QStringLiteral("#pet-1")}));
    // Pets appear in the order chosen, not by number. The id check above shows that both are
    // present, so neither index is -1.
    EXPECT_LT(text.indexOf(QStringLiteral("id=\"pet-2\"")),
              text.indexOf(QStringLiteral("id=\"pet-1\"")));
    // Several of these trace back to the fixture: 知能50以上 to the condition's value 50, ストーン12 to
    // the stone used, ペット 3 to the pet that stone leads to.
    for (const char* words : {"知能50以上", "ストーン12", "ペット 3", "体重", "12", "西海岸",
                              "ゲットの確率大", "寿命", "能力", "進化元", "ライフストーンで進化"}) {
        EXPECT_TRUE(read.text.contains(QString::fromUtf8(words))) << words;
    }
    // Pet 3 is named as a target but has no section here, so a link to it would lead nowhere.
    EXPECT_FALSE(text.contains(QStringLiteral("href=\"#pet-3\"")));

    // Pet 3 evolves into pet 9 while the table holds three, so the page has to name the target and
    // say that it does not exist.
    choice.pets = {3};
    const ReadHtml alone = readHtml(*catalogueHtml(*table, choice));
    EXPECT_TRUE(alone.text.contains(QStringLiteral("ペット 9（ありません）")));

    // Life stones as a new file holds them (every one into pet 1) were set
    // by nobody: they are no evolution, nor a 進化元 of pet 1.
    const auto fresh = makeStartupTable();
    fresh->PetCount = 2;
    InitPets(*fresh);
    const ReadHtml unset = readHtml(*catalogueHtml(*fresh, defaultCatalogueChoice(*fresh)));
    for (const char* words : {"ライフストーンで進化", "進化元", "ストーン1"}) {
        EXPECT_FALSE(unset.text.contains(QString::fromUtf8(words))) << words;
    }
}

// The page's GIFs have to be the bytes encodeAnimationGif gives for the same image, scale and
// cell.
TEST(CatalogueHtml, AnimationsAreTheEditorsGifs) {
    const auto table = catalogueTable();
    CatalogueChoice choice = defaultCatalogueChoice(*table);
    choice.pets = {2};
    choice.scale = 3;
    choice.animations = true;
    const ReadHtml read = readHtml(*catalogueHtml(*table, choice));
    std::vector<Picture> gifs;
    // The still frames are embedded as PNG among them, so the GIFs are picked out by type, keeping
    // their order.
    for (const Picture& p : read.pictures) {
        if (p.type == QStringLiteral("image/gif")) {
            gifs.push_back(p);
        }
    }
    // One GIF for each single cell. The count is checked before the list is indexed by cell.
    ASSERT_EQ(gifs.size(), std::size_t{6});
    for (int cell = 0; cell < 6; ++cell) {
        const Picture& gif = gifs[static_cast<std::size_t>(cell)];
        EXPECT_EQ(gif.bytes, *encodeAnimationGif(table->PetImage[2], 3, cell));
        QImage decoded;
        ASSERT_TRUE(decoded.loadFromData(gif.bytes, "GIF"));
        EXPECT_EQ(decoded.size(), animationGifSize(3, cell));
        EXPECT_EQ(QSize(gif.width, gif.height), decoded.size());
    }
}

TEST(Catalogue, RefusesAChoiceThatDoesNotFitTheFile) {
    const auto table = catalogueTable();
    // A choice with one thing wrong in it and the error it must give. `value` is the offending
    // number, or 0 when no pet is chosen at all.
    struct Case {
        const char* what;
        std::vector<int> pets;
        int scale;
        Flaw flaw;
        int value;
    };
    // The lists are built so that the fault does not come first: in {2, 1, 2} the repeat is the
    // third entry, and in {1, 0} a good pet precedes the bad one.
    const Case cases[] = {
        {"no pets", {}, 4, Flaw::NoPets, 0},
        {"pet 0", {1, 0}, 4, Flaw::PetOutsideCount, 0},
        {"past the count", {4}, 4, Flaw::PetOutsideCount, 4},
        {"twice", {2, 1, 2}, 4, Flaw::RepeatedPet, 2},
        {"scale 0", {1}, 0, Flaw::OutOfRange, 0},
        {"scale 17", {1}, 17, Flaw::OutOfRange, 17},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CatalogueChoice choice = defaultCatalogueChoice(*table);
        choice.pets = c.pets;
        choice.scale = c.scale;
        // Both writers have to refuse the same choice with the same error, so neither can be
        // stricter than the other.
        for (const Result<QByteArray>& r :
             {catalogueHtml(*table, choice), cataloguePdf(*table, choice)}) {
            ASSERT_FALSE(r.ok());
            EXPECT_EQ(r.error().kind, ErrorKind::BadCatalogue);
            EXPECT_EQ(r.error().flaw, c.flaw);
            EXPECT_EQ(r.error().value, c.value);
        }
    }
}

// Both forms tell their progress pet by pet up to the whole, and stop
// with Cancelled, giving nothing, when told to.
TEST(Catalogue, ProgressCountsUpAndStopsWhenCancelled) {
    auto table = test::catalogueTable();
    // Set before the default choice is made, which then takes in all 60 pets. That gives both
    // writers enough work to report more than once.
    table->PetCount = 60;
    const CatalogueChoice choice = defaultCatalogueChoice(*table);
    using Writer =
        Result<QByteArray> (*)(const PetTable&, const CatalogueChoice&, const CatalogueProgress&);
    // Going through a pointer type means that the progress function has to be passed explicitly,
    // and lets one loop test both writers.
    for (const Writer write : {Writer{catalogueHtml}, Writer{cataloguePdf}}) {
        std::vector<int> seen;
        ASSERT_TRUE(write(*table, choice, [&](int done, int total) {
                        EXPECT_EQ(total, 60);
                        seen.push_back(done);
                        return true;
                    }).ok());
        // back() must not be called on an empty list, so a writer that never reports stops the
        // test here.
        ASSERT_FALSE(seen.empty());
        // Equal neighbours are allowed: a writer may report the same number twice but may not go
        // back.
        EXPECT_TRUE(std::ranges::is_sorted(seen));
        EXPECT_EQ(seen.back(), 60);
        int calls = 0;
        const Result<QByteArray> stopped =
            write(*table, choice, [&](int, int) { return ++calls < 2; });
        ASSERT_FALSE(stopped.ok());
        EXPECT_EQ(stopped.error().kind, ErrorKind::Cancelled);
        EXPECT_EQ(calls, 2);
    }
    QTemporaryDir dir;
    for (const CatalogueFormat format : {CatalogueFormat::Html, CatalogueFormat::Pdf}) {
        const QString path = dir.filePath(QStringLiteral("stopped"));
        // Cancelled at the first report. The path must not exist afterwards, not even as an empty
        // or partial file.
        const Result<void> saved =
            saveCatalogue(path, format, *table, choice, [](int, int) { return false; });
        ASSERT_FALSE(saved.ok());
        EXPECT_EQ(saved.error().kind, ErrorKind::Cancelled);
        EXPECT_FALSE(QFile::exists(path));
    }
}

TEST(Catalogue, SameChoiceSameBytes) {
    const auto table = catalogueTable();
    CatalogueChoice choice = defaultCatalogueChoice(*table);
    // Includes the GIFs, so their bytes are compared as well.
    choice.animations = true;
    EXPECT_EQ(*catalogueHtml(*table, choice), *catalogueHtml(*table, choice));
    const QByteArray pdf = *cataloguePdf(*table, choice);
    // Two PDFs made within the same second could carry equal timestamps and still match, so
    // today's date is looked for as well.
    EXPECT_FALSE(pdf.contains(QDateTime::currentDateTimeUtc().toString(u"yyyyMMdd").toLatin1()));
    EXPECT_EQ(pdf, *cataloguePdf(*table, choice));
}

// Every dot a whole number of device pixels, black or white and nothing
// between, whatever the resolution the page is painted at.
TEST(CataloguePages, FramesArePaintedCrisp) {
    const auto table = catalogueTable();
    CatalogueChoice choice = defaultCatalogueChoice(*table);
    const CataloguePages pages(*table, choice);
    // The three pets fit on one page, so both searches below can use page 0.
    ASSERT_EQ(pages.pageCount(), 1);
    EXPECT_EQ(pages.petsOn(0), (std::vector<int>{1, 2, 3}));
    for (const int dpi : {96, 150, 300}) {
        SCOPED_TRACE(dpi);
        // The page size in inches times the resolution gives pixels: at 96 dpi, 8.27 inches become
        // 794.
        const QSizeF a4 = CataloguePages::pageLayout().fullRect(QPageLayout::Inch).size();
        QImage page((a4 * dpi).toSize(), QImage::Format_RGB32);
        page.fill(Qt::white);
        QPainter painter(&page);
        pages.paintPage(painter, 0, QRectF(QPointF(), page.size()));
        // The painter has to let go of the image before it is searched.
        painter.end();
        // Half a point a dot at scale 4: 2 points.
        const int dot = static_cast<int>(2.0 * dpi / 72);
        // An exact match is possible only if each dot has the same whole size and no grey edges.
        // The first pet's first slot and a late slot of the last pet are looked for.
        EXPECT_NE(test::findExactly(page, test::cataloguePicture(1, 0, dot)), QPoint(-1, -1));
        EXPECT_NE(test::findExactly(page, test::cataloguePicture(3, 8, dot)), QPoint(-1, -1));
    }
}

// Runs one of poppler's tools and returns its standard output. A timeout or an exit code other
// than 0 is a failure, shown with the tool's error text, but the caller goes on.
QString runPoppler(const char* program, const QStringList& args) {
    QProcess p;
    p.start(QString::fromLatin1(program), args);
    EXPECT_TRUE(p.waitForFinished(60000)) << program;
    EXPECT_EQ(p.exitCode(), 0) << program << ": " << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

TEST(CataloguePdf, A4PagesWithEveryPetAndCaptionInTheEmbeddedFont) {
    // All three tools are needed, so one missing skips the whole test before anything is written.
    for (const char* tool : {"pdfinfo", "pdftotext", "pdffonts"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) {
            GTEST_SKIP() << tool << " is not installed (poppler-utils)";
        }
    }
    auto table = catalogueTable();
    // Enough pets to need more than one page. The fixture gives dots and fields only to the first
    // three, which is where the words looked for below come from.
    table->PetCount = 40;
    CatalogueChoice choice = defaultCatalogueChoice(*table);
    choice.title = QStringLiteral("テスト.MKC");
    const Result<QByteArray> pdf = cataloguePdf(*table, choice);
    ASSERT_TRUE(pdf.ok());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("catalogue.pdf"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(*pdf);
    // Closing writes out what is still buffered; the tools are other processes and see only what
    // is on disk.
    file.close();

    const QString info = runPoppler("pdfinfo", {path});
    // Built from the same table and choice as the PDF, so its page count is the one the PDF has to
    // have.
    const CataloguePages pages(*table, choice);
    EXPECT_GT(pages.pageCount(), 1);
    // The line break at the end keeps a count of 4 from matching 40.
    EXPECT_TRUE(
        info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(pages.pageCount()))))
        << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page size:.*\\(A4\\)"))))
        << info.toStdString();

    // The last argument sends the text to standard output instead of a file.
    const QString text = runPoppler(
        "pdftotext", {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, QStringLiteral("-")});
    for (int pet = 1; pet <= 40; ++pet) {
        // The line break matters here too: without it, the heading of pet 40 would pass for pet 4.
        EXPECT_TRUE(text.contains(QStringLiteral("ペット %1\n").arg(pet))) << pet;
    }
    for (int slot = 0; slot < FrameCount; ++slot) {
        EXPECT_TRUE(text.contains(frameCaptionText(slot))) << slot;
    }
    for (const char* words :
         {"テスト.MKC", "体重", "捕獲場所", "西海岸", "知能50以上", "ストーン12"}) {
        EXPECT_TRUE(text.contains(QString::fromUtf8(words))) << words;
    }
    // Looks for the last page's number, as in "5 / 5", with or without spaces. The word boundaries
    // keep it from matching inside longer numbers.
    EXPECT_TRUE(
        text.contains(QRegularExpression(QStringLiteral("\\b%1 ?/ ?%1\\b").arg(pages.pageCount()))))
        << "no page number";

    const QString fonts = runPoppler("pdffonts", {path});
    // name, type, encoding, then emb, sub and uni.
    static const QRegularExpression row(
        QStringLiteral(
            "^(\\S*IPAPGothic)\\s.*\\s(yes|no)\\s+(yes|no)\\s+(yes|no)\\s+\\d+\\s+\\d+\\s*$"),
        QRegularExpression::MultilineOption);
    // The name may have a prefix, as embedded subsets do. With the multiline option ^ and $ match
    // at each line, so the font's row is found anywhere in the table.
    const QRegularExpressionMatch font = row.match(fonts);
    // The second group is the emb column. A font that is listed but not embedded would look
    // different on a machine without it.
    const bool embedded = font.hasMatch() && font.captured(2) == QStringLiteral("yes");
    EXPECT_TRUE(embedded) << fonts.toStdString();
}

} // namespace
} // namespace mokorin
