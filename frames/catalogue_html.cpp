// The catalogue as one HTML file: pictures inline, every element closed and
// every attribute quoted so an XML parser reads it too, nothing that changes
// from run to run.

#include "frames/anim_gif.h"
#include "frames/anim_phases.h"
#include "frames/catalogue.h"
#include "frames/catalogue_content.h"
#include "frames/frame_edit.h"
#include "frames/frame_layout.h"
#include "frames/japanese_fonts.h"
#include "io/text_view.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>

#include <cstring>

namespace mokorin {

namespace {

using catalogue::Entry;
using catalogue::PetLink;

// Appends text to out so that it reads as plain characters in an element or a quoted attribute.
// Going through the source once means the ampersand of an added entity is not escaped again: a<b
// becomes a&lt;b.
void escape(QString& out, const QString& text) {
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&': out += QLatin1String("&amp;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        case '"': out += QLatin1String("&quot;"); break;
        case '\'': out += QLatin1String("&#39;"); break;
        default: out += c;
        }
    }
}

// A frame in two colours, each dot `scale` pixels square: a one-bit PNG is a
// few hundred bytes where a true-colour one would be kilobytes.
QImage monoFrame(const FrameData& frame, int scale) {
    const int side = FrameSide * scale;
    QImage image(side, side, QImage::Format_Mono);
    // Colour 0 is white and colour 1 black, so a cleared bit is background and only dots need
    // drawing.
    image.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    for (int y = 0; y < FrameSide; ++y) {
        uchar* first = image.scanLine(y * scale);
        // A new QImage has undefined contents. Clearing the whole line, padding included, is what
        // allows the dots to be added by setting bits alone.
        std::memset(first, 0, static_cast<std::size_t>(image.bytesPerLine()));
        for (int x = 0; x < FrameSide; ++x) {
            if (!frameDot(frame, x, y)) {
                continue;
            }
            // The leftmost pixel is the highest bit of its byte. At scale 4, the dot at x = 1
            // covers pixels 4 to 7, which sets the low four bits of byte 0, 0x0F.
            for (int px = x * scale; px < (x + 1) * scale; ++px) {
                first[px >> 3] = static_cast<uchar>(first[px >> 3] | (0x80 >> (px & 7)));
            }
        }
        for (int dy = 1; dy < scale; ++dy) {
            std::memcpy(image.scanLine(y * scale + dy), first,
                        static_cast<std::size_t>(image.bytesPerLine()));
        }
    }
    return image;
}

QByteArray pngOf(const QImage& image) {
    QByteArray bytes;
    // The buffer writes straight into bytes, which is declared first so that it outlives both the
    // buffer and the writer.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    writer.write(image);
    return bytes;
}

// Embeds a picture as a data address inside the page. The base64 alphabet holds nothing that needs
// escaping, so only alt goes through escape. type is written as it stands and must be a plain
// media type. width and height should be the picture's own pixel size, or the browser will stretch
// it.
void image(QString& out, const char* type, const QByteArray& bytes, int width, int height,
           const QString& alt) {
    out += QLatin1String("<img src=\"data:");
    out += QLatin1String(type);
    out += QLatin1String(";base64,");
    out += QLatin1String(bytes.toBase64());
    out += QStringLiteral("\" width=\"%1\" height=\"%2\" alt=\"").arg(width).arg(height);
    escape(out, alt);
    out += QLatin1String("\"/>");
}

// Writes the pet as a link, a plain title or a missing pet, followed by the words if it has some.
// The count is tested first, so with 50 pets a target of 60 is written as missing whatever its
// linked flag says. An anchor is written only for a linked pet, one with a section in this
// document, so its address has a target.
void petLink(QString& out, const PetLink& link, int petCount) {
    if (link.pet > petCount) {
        escape(out, catalogue::missingPet(link.pet));
    } else if (link.linked) {
        out += QStringLiteral("<a href=\"#pet-%1\">").arg(link.pet);
        escape(out, catalogue::petTitle(link.pet));
        out += QLatin1String("</a>");
    } else {
        escape(out, catalogue::petTitle(link.pet));
    }
    if (!link.words.isEmpty()) {
        out += QLatin1String("<span class=\"how\">");
        escape(out, link.words);
        out += QLatin1String("</span>");
    }
}

void linkList(QString& out, const QString& heading, const std::vector<PetLink>& links,
              int petCount) {
    // With no links the heading is left out too, so a pet without evolutions shows no empty
    // section.
    if (links.empty()) {
        return;
    }
    out += QLatin1String("<h3>");
    escape(out, heading);
    out += QLatin1String("</h3><ul class=\"links\">");
    for (const PetLink& link : links) {
        out += QLatin1String("<li>");
        petLink(out, link, petCount);
        out += QLatin1String("</li>");
    }
    out += QLatin1String("</ul>\n");
}

// Appends one pet's section: frames, optional animations, field rows, then the three link lists.
// It fails only when a GIF cannot be encoded, and then leaves out with a section half written, so
// the caller must drop the whole text.
Result<void> petSection(QString& out, const Entry& e, const PetTable& table,
                        const CatalogueChoice& choice) {
    // This id is what the contents list and petLink point to; all three must keep the same form.
    out += QStringLiteral("<section class=\"pet\" id=\"pet-%1\">\n<h2>").arg(e.pet);
    escape(out, catalogue::petTitle(e.pet));
    out += QLatin1String("</h2>\n<div class=\"frames\">");
    // The same product as in monoFrame, so each PNG is shown at one screen pixel for each of its
    // own.
    const int side = FrameSide * choice.scale;
    for (int slot = 0; slot < FrameCount; ++slot) {
        out += QLatin1String("<figure>");
        image(out, "image/png",
              pngOf(monoFrame(e.frames[static_cast<std::size_t>(slot)], choice.scale)), side, side,
              frameCaptionText(slot));
        out += QLatin1String("<figcaption>");
        escape(out, frameCaptionText(slot));
        out += QLatin1String("</figcaption></figure>");
    }
    out += QLatin1String("</div>\n");
    if (choice.animations) {
        out += QLatin1String("<div class=\"frames anims\">");
        // The encoder takes the pet's whole image block and picks the two slots of a cell itself,
        // which is why the table is needed here beside the entry.
        const ImageBlock& block = table.PetImage[static_cast<std::size_t>(e.pet)];
        for (int cell = 0; cell < PreviewCells; ++cell) {
            const Result<QByteArray> gif = encodeAnimationGif(block, choice.scale, cell);
            if (!gif) {
                return gif.error();
            }
            // Asked with the same scale and cell as the encoder, so the attributes match the GIF:
            // 64 by 64 at scale 4.
            const QSize size = animationGifSize(choice.scale, cell);
            const QString caption = fromView(PreviewCaption[static_cast<std::size_t>(cell)]);
            out += QLatin1String("<figure>");
            image(out, "image/gif", *gif, size.width(), size.height(), caption);
            out += QLatin1String("<figcaption>");
            escape(out, caption);
            out += QLatin1String("</figcaption></figure>");
        }
        out += QLatin1String("</div>\n");
    }
    if (!e.rows.empty()) {
        out += QLatin1String("<table class=\"fields\">");
        for (const catalogue::Row& row : e.rows) {
            out += QLatin1String("<tr><th>");
            escape(out, row.caption);
            out += QLatin1String("</th><td>");
            escape(out, row.value);
            out += QLatin1String("</td></tr>");
        }
        out += QLatin1String("</table>\n");
    }
    linkList(out, catalogue::evolutionsHeading(), e.evolutions, table.PetCount);
    linkList(out, catalogue::stonesHeading(), e.stones, table.PetCount);
    linkList(out, catalogue::fromHeading(), e.from, table.PetCount);
    out += QLatin1String("</section>\n");
    return {};
}

// Gives a CSS list such as "A","B",sans-serif. The quotes keep a name with spaces in one piece.
// Names go in unescaped, as HTML does not decode entities inside a style element, so they must
// hold no quote or markup characters.
QString fontList() {
    QStringList quoted;
    for (const QString& family : japaneseFontFamilies()) {
        quoted << u'"' + family + u'"';
    }
    return quoted.join(u',') + QStringLiteral(",sans-serif");
}

// No '<', '>' or '&' in here: the style is text to an XML parser.
QString style() {
    // The font list replaces %1. A percent sign directly before a digit elsewhere in this text
    // would be taken for another place marker, so keep such pairs out of the rules.
    return QStringLiteral(
               "body{font-family:%1;margin:1em;color:#000;background:#fff}\n"
               "h1{font-size:1.5em}\n"
               "h2{font-size:1.2em;margin:0 0 .4em}\n"
               "h3{font-size:1em;margin:.6em 0 .2em}\n"
               ".contents{columns:8em;padding-left:2em}\n"
               ".pets{display:grid;grid-template-columns:repeat(2,minmax(0,1fr));gap:1em}\n"
               ".pet{border:1px solid #999;padding:.6em;break-inside:avoid;"
               "page-break-inside:avoid}\n"
               ".frames{display:flex;flex-wrap:wrap;gap:8px}\n"
               "figure{margin:0;text-align:center}\n"
               "figcaption{font-size:12px;line-height:16px}\n"
               "img{display:block;margin:0 auto;image-rendering:pixelated}\n"
               ".fields{border-collapse:collapse;margin-top:.6em}\n"
               ".fields th{text-align:left;font-weight:normal;color:#444;padding:0 1em 0 0}\n"
               ".links{margin:0;padding-left:1.5em}\n"
               ".how{margin-left:.5em}\n"
               "@media (max-width:600px){.pets{grid-template-columns:minmax(0,1fr)}}\n"
               "@media print{.pets{display:block}.pet{margin-bottom:1em}}\n")
        .arg(fontList());
}

} // namespace

// Builds the document as one string: head, contents, then a section for each entry. The choice is
// checked before the entries are built, because they index by pet number. A failed section or a
// cancelled run returns the error and discards the text so far.
Result<QByteArray> catalogueHtml(const PetTable& table, const CatalogueChoice& choice,
                                 const CatalogueProgress& progress) {
    if (Result<void> fits = checkCatalogueChoice(table, choice); !fits) {
        return fits.error();
    }
    const QString title = choice.title.isEmpty() ? catalogue::defaultTitle() : choice.title;
    QString out;
    // A starting size of 4096 characters a pet; the string grows beyond it when the pictures need
    // more.
    out.reserve(static_cast<qsizetype>(choice.pets.size()) * 4096);
    out += QLatin1String("<!DOCTYPE html>\n<html xmlns=\"http://www.w3.org/1999/xhtml\" "
                         "lang=\"ja\" xml:lang=\"ja\">\n<head>\n<meta charset=\"utf-8\"/>\n"
                         "<meta name=\"viewport\" content=\"width=device-width, "
                         "initial-scale=1\"/>\n<title>");
    escape(out, title);
    out += QLatin1String("</title>\n<style>\n");
    out += style();
    out += QLatin1String("</style>\n</head>\n<body>\n<h1>");
    escape(out, title);
    out += QLatin1String("</h1>\n<nav><ol class=\"contents\">\n");
    for (const int pet : choice.pets) {
        // The value makes the list show the pet's number, not its position: choosing pets 12 and 5
        // gives items 12 and 5. One arg call fills both markers.
        out += QStringLiteral("<li value=\"%1\"><a href=\"#pet-%1\">").arg(pet);
        escape(out, catalogue::petTitle(pet));
        out += QLatin1String("</a></li>\n");
    }
    out += QLatin1String("</ol></nav>\n<main class=\"pets\">\n");
    const std::vector<Entry> list = catalogue::entries(table, choice);
    const int total = static_cast<int>(list.size());
    for (int i = 0; i < total; ++i) {
        if (Result<void> done = petSection(out, list[static_cast<std::size_t>(i)], table, choice);
            !done) {
            return done.error();
        }
        // Called once a section is complete, so three pets report 1, 2 and 3 of 3. Returning false
        // after the last one still cancels. An empty function is skipped.
        if (progress && !progress(i + 1, total)) {
            return Error{.kind = ErrorKind::Cancelled};
        }
    }
    out += QLatin1String("</main>\n</body>\n</html>\n");
    // The bytes must be UTF-8 because the head declares that charset.
    return out.toUtf8();
}

} // namespace mokorin
