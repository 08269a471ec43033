// mkctool catalogue: the library's bytes for the same choice, HTML and PDF,
// and every refusal with exit status 1 and no file written.

#include "frames/catalogue.h"

#include "frames/catalogue_fixture.h"
#include "tools/mkctool_test_support.h"

#include <QDir>

#include <functional>

namespace mokorin::test {
namespace {

// The tool reads pets.MKC while the expected bytes are rendered from the table that file was
// encoded from, so both sides start from the same pets.
class MkcToolCatalogue : public MkcTool {
  protected:
    void SetUp() override {
        table = catalogueTable();
        file = path("pets.MKC");
        writeFile(file, encode(*table));
    }
    // What the tool should choose when given no options. The title is the file's name, which the
    // table does not supply here, so it is set by hand.
    CatalogueChoice choice() const {
        CatalogueChoice c = defaultCatalogueChoice(*table);
        c.title = QStringLiteral("pets.MKC");
        return c;
    }
    std::unique_ptr<PetTable> table;
    QString file;
};

TEST_F(MkcToolCatalogue, WritesTheLibrarysBytes) {
    struct Case {
        const char* what;
        QStringList options;
        // Makes the same change to the library's choice that the options ask of the tool.
        std::function<void(CatalogueChoice&)> same;
    };
    const Case cases[] = {
        {"defaults", {}, [](CatalogueChoice&) {}},
        {"pets, fields by caption and name, scale, animations",
         {QStringLiteral("--pets"), QStringLiteral("3,1-2"), QStringLiteral("--fields"),
          QStringLiteral("体重,Jumyo,GetPlace.2,使用ﾗｲﾌｽﾄｰﾝ番号 1"), QStringLiteral("--scale"),
          QStringLiteral("2"), QStringLiteral("--animations")},
         [](CatalogueChoice& c) {
             // "3,1-2" keeps the order written and expands the range in place: 3, then 1 and 2.
             c.pets = {3, 1, 2};
             // 体重 is the caption of Weight and 使用ﾗｲﾌｽﾄｰﾝ番号 1 that of LSUse.1; the two in between
             // are given by name. The order is that of the option.
             c.fields = {petFieldNamed("Weight"), petFieldNamed("Jumyo"),
                         petFieldNamed("GetPlace.2"), petFieldNamed("LSUse.1")};
             c.scale = 2;
             c.animations = true;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CatalogueChoice expected = choice();
        c.same(expected);
        // The extension picks the format, and the upper-case one has to work too.
        for (const char* name : {"out.html", "out.PDF"}) {
            SCOPED_TRACE(name);
            const QString out = path(name);
            const ToolResult r =
                runTool(QStringList{QStringLiteral("catalogue"), file, QStringLiteral("-o"), out} +
                        c.options);
            ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
            // Of the two names, "out.html" alone ends in a lower-case l; "out.PDF" takes the other
            // branch.
            const Result<QByteArray> bytes = QString::fromLatin1(name).endsWith(u'l')
                                                 ? catalogueHtml(*table, expected)
                                                 : cataloguePdf(*table, expected);
            ASSERT_TRUE(bytes.ok());
            EXPECT_EQ(readFile(out), *bytes);
        }
    }
}

TEST_F(MkcToolCatalogue, RefusesWithoutWritingAnything) {
    const QString html = path("out.html");
    const QString catalogue = QStringLiteral("catalogue");
    const QString o = QStringLiteral("-o");
    // This command answers bad option values with status 1, where the frame commands use 2. The
    // table has three pets, so "2-4" starts inside it and is refused for its end, 4. The scales 0
    // and 17 lie just outside 1 to 16, and "4x" checks that a number with something after it is
    // not read as 4.
    const Refusal refusals[] = {
        {"unknown field",
         {catalogue, file, o, html, QStringLiteral("--fields"), QStringLiteral("体重,背の高さ")},
         1,
         QStringLiteral("知らない項目です: 背の高さ")},
        {"pet past the count",
         {catalogue, file, o, html, QStringLiteral("--pets"), QStringLiteral("2-4")},
         1,
         QStringLiteral("ペット 4 はありません")},
        {"scale 0",
         {catalogue, file, o, html, QStringLiteral("--scale"), QStringLiteral("0")},
         1,
         QStringLiteral("--scale は 1〜16")},
        {"scale 17",
         {catalogue, file, o, html, QStringLiteral("--scale"), QStringLiteral("17")},
         1,
         QStringLiteral("--scale は 1〜16")},
        {"scale not a number",
         {catalogue, file, o, html, QStringLiteral("--scale"), QStringLiteral("4x")},
         1,
         QStringLiteral("--scale は 1〜16")},
        {"neither .html nor .pdf",
         {catalogue, file, o, path("out.png")},
         1,
         QStringLiteral(".html か .pdf")},
        {"no output", {catalogue, file}, 1, QStringLiteral("-o OUT.html")},
        {"unreadable file",
         {catalogue, path("none.MKC"), o, html},
         1,
         QStringLiteral("を読み込めません")},
    };
    for (const Refusal& r : refusals) {
        expectRefused(r);
        // The folder must still hold the input and nothing else, so neither an output nor a
        // leftover partial file gets past this.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("pets.MKC")})
            << r.what;
    }
}

} // namespace
} // namespace mokorin::test
