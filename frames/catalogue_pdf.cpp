// The catalogue's pages written as a PDF in memory.

#include "frames/catalogue.h"
#include "frames/catalogue_pages.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>

namespace mokorin {

namespace {

// Dots are whole device pixels at this resolution.
constexpr int PdfResolution = 600;

// The writer stamps the time of writing into the document's information
// ("/CreationDate (D:20261214193542+00'00')"). A fixed time of the same
// length keeps every byte offset of the cross-reference table valid, and the
// same choice gives the same bytes. (Qt 6.4 writes no /ID and no XMP
// metadata outside PDF/A.)
void fixCreationDate(QByteArray& pdf) {
    static const QRegularExpression date(QStringLiteral(R"(/CreationDate \((D:[^)]*)\))"));
    // Latin-1 keeps one character per byte, so offsets are byte offsets.
    const QRegularExpressionMatch m = date.match(QString::fromLatin1(pdf));
    if (!m.hasMatch()) {
        return;
    }
    QByteArray fixed = QByteArray("D:20000101000000Z").leftJustified(m.capturedLength(1), ' ');
    fixed.truncate(m.capturedLength(1));
    pdf.replace(m.capturedStart(1), fixed.size(), fixed);
}

} // namespace

Result<QByteArray> cataloguePdf(const PetTable& table, const CatalogueChoice& choice,
                                const CatalogueProgress& progress) {
    if (Result<void> fits = checkCatalogueChoice(table, choice); !fits) {
        return fits.error();
    }
    const CataloguePages pages(table, choice);
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(PdfResolution);
        writer.setPageLayout(CataloguePages::pageLayout());
        writer.setTitle(choice.title);
        writer.setCreator(QStringLiteral("MokorinBuilder"));
        QPainter painter(&writer);
        const QRectF sheet(0, 0, writer.width(), writer.height());
        const int total = static_cast<int>(choice.pets.size());
        int done = 0;
        for (int page = 0; page < pages.pageCount(); ++page) {
            if (page > 0) {
                writer.newPage();
            }
            pages.paintPage(painter, page, sheet);
            done += static_cast<int>(pages.petsOn(page).size());
            if (progress && !progress(done, total)) {
                painter.end();
                return Error{.kind = ErrorKind::Cancelled};
            }
        }
        if (!painter.end()) {
            return Error{.kind = ErrorKind::EncodeFailed, .detail = "QPdfWriter"};
        }
    }
    fixCreationDate(bytes);
    return bytes;
}

} // namespace mokorin
