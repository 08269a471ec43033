/*
 * Asks the user for files, numbers and decisions through modal Qt dialogs and turns each answer
 * into a plain value, with nullopt or the cancelling choice when the user backs out. File dialogs
 * are set up by prepareFileDialog, directly or through configureFileDialog, and then executed by
 * run, which records the folder that the next one opens in. Filters are built from FileFilter with
 * patterns that ignore case. Error texts are measured against the message box and broken between
 * Japanese phrases before they are shown. The other questions share a pattern: add buttons, set
 * the default and the escape button, execute, then compare the clicked button.
 */
#include "ui/user_dialogs.h"

#include "frames/anim_phases.h"
#include "io/text_view.h"
#include "ui/toolkit/window_rules.h"

#include <QComboBox>
#include <QDateTime>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QFormLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QInputDialog>
#include <QLabel>
#include <QLayout>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QStringList>
#include <QTreeView>

#include <algorithm>
#include <memory>

namespace mokorin::ui {

namespace {

// "*.MKC" -> "*.[mM][kK][cC]"; "*.*" means every file.
QString caseFreePattern(const QString& pattern) {
    // As a glob "*.*" demands a dot, which would hide files without an extension.
    if (pattern == QLatin1String("*.*")) {
        return QStringLiteral("*");
    }
    QString out;
    for (const QChar c : pattern) {
        if (c.isLetter()) {
            out += QLatin1Char('[') + c.toLower() + c.toUpper() + QLatin1Char(']');
        } else {
            out += c;
        }
    }
    return out;
}

const QString ProgramName = QStringLiteral("もこりんキャラ作成ツール");

// A question owned by `parent`, with the file's name on a line of its own.
QMessageBox* question(QWidget* parent, const QString& text, const QString& detail) {
    // The box has no buttons yet; callers add theirs. They also hold it in a unique_ptr, so it
    // goes when the question is answered instead of living on with the parent.
    auto* box =
        new QMessageBox(QMessageBox::Question, ProgramName, text, QMessageBox::NoButton, parent);
    box->setInformativeText(detail);
    return box;
}

// QFileSystemModel writes sizes and dates in the system's locale, C on
// many machines ("826 bytes"); these columns follow the program's.
class JapaneseFileColumns : public QIdentityProxyModel {
  public:
    // These numbers follow the column order of QFileSystemModel: name, size, type, date.
    static constexpr int SizeColumn = 1;
    static constexpr int DateColumn = 3;

    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override {
        // The file model comes from the dialog this proxy is installed in. With any other source
        // the cast gives null and the data passes through unchanged.
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (role == Qt::DisplayRole && files) {
            // isDir, size and lastModified take the file model's own indexes, so the proxy's index
            // is mapped first.
            const QModelIndex source = mapToSource(index);
            // Folders fall through to the base class and keep the text the file model gives them.
            if (index.column() == SizeColumn && !files->isDir(source)) {
                return QLocale().formattedDataSize(files->size(source));
            }
            if (index.column() == DateColumn) {
                return QLocale().toString(files->lastModified(source), QLocale::ShortFormat);
            }
        }
        return QIdentityProxyModel::data(index, role);
    }
};

// Qt sizes these columns for English texts ("128.88 GB").
void widenFileColumns(QTreeView& view) {
    const QFontMetrics metrics = view.fontMetrics();
    const QLocale here;
    const auto widest = [&](std::initializer_list<QString> samples) {
        int width = 0;
        for (const QString& sample : samples) {
            width = std::max(width, metrics.horizontalAdvance(sample));
        }
        return width + metrics.horizontalAdvance(QStringLiteral("MM")); // the cell's margins
    };
    QHeaderView* header = view.header();
    // Each sample is near the longest text of its unit. 1023 * 1024 + 1000 is 1048552 bytes, about
    // 1023.98 units of 1024: four digits before the point and two after. The last sample is cast
    // to qint64 because the shift would overflow an int.
    const int size =
        widest({here.formattedDataSize(1023), here.formattedDataSize(1023 * 1024 + 1000),
                here.formattedDataSize(qint64(1023) << 30)});
    // Month, day, hour and minute all have two digits here, which gives the date text its full
    // length.
    const QDateTime latest(QDate(2000, 12, 28), QTime(23, 59));
    const int date = widest({here.toString(latest, QLocale::ShortFormat)});
    // Columns are only ever widened; a section already broader than the samples keeps its size.
    header->resizeSection(JapaneseFileColumns::SizeColumn,
                          std::max(size, header->sectionSize(JapaneseFileColumns::SizeColumn)));
    header->resizeSection(JapaneseFileColumns::DateColumn,
                          std::max(date, header->sectionSize(JapaneseFileColumns::DateColumn)));
}

// Marks that belong to the text before them and so may not start a line.
bool isClosing(QChar c) {
    return QStringView(u"。、）」』：:").contains(c);
}

bool isParticle(QChar c) {
    return QStringView(u"をにがはのとでもへや").contains(c);
}

// Whether a line may start at `i`: between phrases, never before a closing
// mark, and never between a closing bracket and its particle.
bool mayBreakBefore(QStringView line, qsizetype i) {
    // Needs i >= 1, as it looks at the character before; breakBetweenPhrases starts at 1 for that
    // reason.
    const QChar prev = line[i - 1];
    const QChar next = line[i];
    // Tested before the rules that allow a break, so in 「。」」 the closing bracket stays with the
    // full stop although a break after 「。」 is otherwise fine.
    if (isClosing(next)) {
        return false;
    }
    if (next == u'「' || next == u'（' || prev == u'。' || prev == u'、') {
        return true;
    }
    // Right after a closing bracket the line may break unless a particle follows, as in 「名前」を.
    if (prev == u'」' || prev == u'）') {
        return !isParticle(next);
    }
    // The break refused before the particle is given after it: in 「名前」を開く the next line may start
    // at 開.
    return i >= 2 && isParticle(prev) && (line[i - 2] == u'」' || line[i - 2] == u'）');
}

// QMessageBox wraps a line wider than half the screen (500 pixels at most),
// Japanese anywhere, even inside a word. Lines broken between phrases
// beforehand never get that wide.
QString fitMessage(QMessageBox& box, const QString& text) {
    // The label is found by the name Qt gives it internally. If that fails, the text goes back
    // unbroken and the box wraps it in its own way.
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (!label || !box.layout() || !box.screen()) {
        return text;
    }
    const QFontMetrics metrics = label->fontMetrics();
    // The icon and margins beside the text, measured around a line that
    // is wider than the buttons.
    const QString probe(20, QChar(u'あ'));
    // With wrapping on, the label could report less than the probe's full width, and the
    // difference taken below would no longer be just the icon and margins.
    label->setWordWrap(false);
    // The probe replaces whatever text the box had, so the caller must set the real text
    // afterwards, as showError does with the result.
    box.setText(probe);
    box.layout()->activate();
    const int around = box.layout()->totalMinimumSize().width() - metrics.horizontalAdvance(probe);
    // On a screen 1366 pixels wide half is 683, so 500 applies; with 100 pixels of icon and
    // margins the lines get 400. On an 800 pixel screen the limit is 400 and the lines get 300.
    const int limit = std::min(box.screen()->availableGeometry().width() / 2, 500);
    return breakBetweenPhrases(text, metrics, limit - around);
}

} // namespace

QString breakBetweenPhrases(const QString& text, const QFontMetrics& metrics, int width) {
    QStringList lines;
    for (const QString& line : text.split(u'\n')) {
        // Positions where a new line may start, in ascending order and closed by the end of the
        // line, so the last phrase is treated like the others.
        QList<qsizetype> starts;
        for (qsizetype i = 1; i < line.size(); ++i) {
            if (mayBreakBefore(line, i)) {
                starts << i;
            }
        }
        starts << line.size();
        qsizetype from = 0;
        do {
            qsizetype to = -1;
            for (const qsizetype start : starts) {
                if (start <= from) {
                    continue;
                }
                // The first phrase is taken whatever its width, since `to` is still negative;
                // later ones only while the whole piece fits. With characters 10 wide, a width of
                // 60 and starts at 4, 7 and 9, the piece up to 7 would take 70, so the first line
                // has 4 characters and the second takes the other 5.
                if (to >= 0 && metrics.horizontalAdvance(line.mid(from, start - from)) > width) {
                    break;
                }
                to = start;
            }
            lines << line.mid(from, to - from);
            from = to;
        } while (from < line.size());
    }
    return lines.join(u'\n');
}

// The common end of the file dialogs here. The folder is remembered only on acceptance, so
// browsing elsewhere and cancelling does not move the next dialog.
std::optional<QString> QtUserDialogs::run(QFileDialog& dialog) {
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    const QString chosen = dialog.selectedFiles().first();
    lastFolder_ = QFileInfo(chosen).absolutePath();
    return chosen;
}

QStringList dialogNameFilters() {
    const QStringList parts = FileFilter.split(QLatin1Char('|'));
    QStringList filters;
    // Labels sit at even positions and their patterns right after them; a label without patterns
    // at the end is passed over.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns;
        for (const QString& p : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            // The pattern as written comes first: a save dialog takes the
            // first pattern's extension for the name it proposes.
            const QString caseFree = caseFreePattern(p);
            // For "*.*" the case-free form is "*" and stands alone; the written pattern beside it
            // would add nothing.
            if (caseFree != QLatin1String("*")) {
                patterns << p;
            }
            patterns << caseFree;
        }
        // The first entry becomes "キャラファイル(*.MKC) (*.MKC *.[mM][kK][cC])". Qt reads the patterns
        // from the last pair of brackets, so those inside the label do no harm.
        filters << parts[i] + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) +
                       QLatin1Char(')');
    }
    return filters;
}

void prepareFileDialog(QFileDialog& dialog) {
    // A native dialog would use neither the proxy model nor the tree view, so Qt's own dialog is
    // chosen before either is touched.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // Preparing the same dialog twice keeps the first proxy. It takes a dynamic_cast because
    // JapaneseFileColumns has no Q_OBJECT, which qobject_cast requires. The dialog is the new
    // proxy's parent and deletes it.
    if (!dynamic_cast<JapaneseFileColumns*>(dialog.proxyModel())) {
        dialog.setProxyModel(new JapaneseFileColumns(&dialog));
    }
    if (auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        widenFileColumns(*view);
    }
}

void configureFileDialog(QFileDialog& dialog, int filterIndex) {
    const QStringList filters = dialogNameFilters();
    prepareFileDialog(dialog);
    // Show the labels only; the case-free patterns stay behind them.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setNameFilters(filters);
    // The index is 1-based, so 2 selects filters[1]. One out of range leaves the dialog on the
    // filter it picks itself.
    if (filterIndex >= 1 && filterIndex <= filters.size()) {
        dialog.selectNameFilter(filters[filterIndex - 1]);
    }
}

std::optional<QString> QtUserDialogs::openFile(QWidget* parent, int filterIndex) {
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    configureFileDialog(dialog, filterIndex);
    if (!lastFolder_.isEmpty()) {
        dialog.setDirectory(lastFolder_);
    }
    // The described filter comes first; one the user chose stays for the run.
    if (const auto last = lastFilter_.find(filterIndex); last != lastFilter_.end()) {
        dialog.selectNameFilter(last->second);
    }
    std::optional<QString> chosen = run(dialog);
    // Only an accepted dialog updates the remembered filter; a cancel leaves the earlier one in
    // place.
    if (chosen) {
        // The dialog names the filter by its label alone; kept whole.
        const QString label = dialog.selectedNameFilter();
        for (const QString& filter : dialog.nameFilters()) {
            // The " (" after the label makes sure the label ends there, so one that merely begins
            // another filter's label does not match it.
            if (filter == label || filter.startsWith(label + QLatin1String(" ("))) {
                lastFilter_[filterIndex] = filter;
            }
        }
    }
    return chosen;
}

std::optional<QString> QtUserDialogs::saveFile(QWidget* parent, int filterIndex,
                                               const QString& initialPath) {
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // A name typed without an extension still shows under "*.MKC" later.
    dialog.setDefaultSuffix(QStringLiteral("MKC"));
    // The filter first: choosing one rewrites the extension of the name shown.
    configureFileDialog(dialog, filterIndex);
    // A full path also brings the dialog to its folder, so the remembered folder is used only when
    // there is no path.
    if (!initialPath.isEmpty()) {
        dialog.selectFile(initialPath);
    } else if (!lastFolder_.isEmpty()) {
        dialog.setDirectory(lastFolder_);
    }
    return run(dialog);
}

std::optional<QString> QtUserDialogs::savePicture(QWidget* parent, const QString& initialName) {
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Only the common preparation: the filters here are this dialog's own, not those of
    // FileFilter.
    prepareFileDialog(dialog);
    dialog.setNameFilters({QStringLiteral("PNG (*.png)"), QStringLiteral("BMP (*.bmp)"),
                           QStringLiteral("生の画像ﾌｧｲﾙ (*.mmp)")});
    dialog.setDefaultSuffix(QStringLiteral("png"));
    if (!lastFolder_.isEmpty()) {
        dialog.setDirectory(lastFolder_);
    }
    // A bare name goes with the dialog's current folder, so the folder is set before it.
    dialog.selectFile(initialName);
    return run(dialog);
}

std::optional<QString> QtUserDialogs::saveGraphPicture(QWidget* parent,
                                                       const QString& initialName) {
    QFileDialog dialog(parent, QStringLiteral("画像として保存"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    prepareFileDialog(dialog);
    const QStringList filters = {QStringLiteral("PNG 画像 (*.png)"),
                                 QStringLiteral("SVG 画像 (*.svg)")};
    dialog.setNameFilters(filters);
    dialog.setDefaultSuffix(QStringLiteral("png"));
    // A name typed without an extension gets the suffix of the chosen filter: "graph" becomes
    // "graph.svg" under SVG. Comparing whole filters works because this dialog does not hide their
    // patterns, so the signal carries the full text.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog, svg = filters[1]](const QString& filter) {
                         dialog.setDefaultSuffix(filter == svg ? QStringLiteral("svg")
                                                               : QStringLiteral("png"));
                     });
    if (!lastFolder_.isEmpty()) {
        dialog.setDirectory(lastFolder_);
    }
    dialog.selectFile(initialName);
    return run(dialog);
}

std::optional<GifChoice> QtUserDialogs::askGifExport(QWidget* parent, const QString& initialName) {
    QDialog ask(parent);
    ask.setWindowTitle(QStringLiteral("アニメをGIFで保存"));
    auto* cells = new QComboBox(&ask);
    cells->setObjectName(QStringLiteral("GifCells"));
    cells->addItem(QStringLiteral("6つ並べて"));
    for (const std::string_view caption : PreviewCaption) {
        cells->addItem(fromView(caption));
    }
    // Entry 0 is all six together, so preview cell 2 sits at entry 3. The same shift is undone
    // when the answer is read.
    cells->setCurrentIndex(lastGif_.cell + 1); // AllPreviewCells is -1
    auto* scale = new QSpinBox(&ask);
    scale->setObjectName(QStringLiteral("GifScale"));
    // The range goes first, because a spin box clamps a value to the range in force when it is
    // set.
    scale->setRange(1, MaxAnimScale);
    scale->setValue(lastGif_.scale);
    scale->setSuffix(QStringLiteral(" 倍"));
    auto* form = new QFormLayout(&ask);
    form->addRow(QStringLiteral("アニメ(&A):"), cells);
    form->addRow(QStringLiteral("拡大率(&S):"), scale);
    form->addRow(okCancelButtons(ask));
    if (!askedOk(ask)) {
        return std::nullopt;
    }
    // Kept before a file is asked for, so a cancel in the file dialog does not lose the animation
    // and scale just chosen.
    lastGif_.cell = cells->currentIndex() - 1;
    lastGif_.scale = scale->value();

    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    prepareFileDialog(dialog);
    dialog.setNameFilters({QStringLiteral("GIF (*.gif)")});
    dialog.setDefaultSuffix(QStringLiteral("gif"));
    if (!lastFolder_.isEmpty()) {
        dialog.setDirectory(lastFolder_);
    }
    dialog.selectFile(initialName);
    const auto path = run(dialog);
    if (!path) {
        return std::nullopt;
    }
    // The values are given by position and must follow the order of GifChoice: path, scale, cell.
    return GifChoice{*path, lastGif_.scale, lastGif_.cell};
}

std::optional<int> QtUserDialogs::askPetNumber(QWidget* parent, const QString& title, int proposed,
                                               int count) {
    bool ok = false;
    const int n =
        QInputDialog::getInt(parent, title, QStringLiteral("ペット番号（1〜%1）").arg(count),
                             proposed, 1, count, 1, &ok);
    // On a cancel getInt still returns a number, so only `ok` tells an answer from a cancel.
    return ok ? std::optional<int>(n) : std::nullopt;
}

std::optional<int> QtUserDialogs::chooseEntry(QWidget* parent, const QString& title,
                                              const QString& label, const QStringList& entries,
                                              int proposed) {
    // QInputDialog::getItem's dialog, made wide enough for its caption.
    QInputDialog ask(parent);
    ask.setWindowTitle(title);
    ask.setLabelText(label);
    ask.setComboBoxItems(entries);
    // A negative proposal selects the first entry. value() returns an empty string past the end,
    // where operator[] would be out of bounds.
    ask.setTextValue(entries.value(std::max(proposed, 0)));
    ask.setComboBoxEditable(false);
    // Its layout sets its least size, so the room goes to the label above
    // the list; labelText() lays the dialog out first.
    (void)ask.labelText();
    if (auto* text = ask.findChild<QLabel*>(); text && ask.layout()) {
        const QMargins margins = ask.layout()->contentsMargins();
        // The margins lie outside the label, so they come off the caption's width; the dialog as a
        // whole then ends up wide enough.
        text->setMinimumWidth(captionBarWidth(ask) - margins.left() - margins.right());
    }
    const bool ok = ask.exec() == QDialog::Accepted;
    // The answer comes back as text and is looked up again, so entries must differ from one
    // another: for equal ones the first index is returned.
    const auto index = entries.indexOf(ask.textValue());
    return ok && index >= 0 ? std::optional<int>(static_cast<int>(index)) : std::nullopt;
}

void QtUserDialogs::showError(QWidget* parent, const QString& text) {
    // The text starts out empty because fitMessage needs the finished box to measure in.
    QMessageBox box(QMessageBox::Warning, ProgramName, QString(), QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText); // a file name is never markup
    box.setText(fitMessage(box, text));
    box.exec();
}

bool QtUserDialogs::confirm(QWidget* parent, const QString& question, const QString& goOn) {
    // The parameter `question` hides the helper of that name, so the box is built directly.
    QMessageBox box(QMessageBox::Question, ProgramName, question, QMessageBox::NoButton, parent);
    QPushButton* yes = box.addButton(goOn, QMessageBox::AcceptRole);
    QPushButton* cancel = box.addButton(QStringLiteral("キャンセル"), QMessageBox::RejectRole);
    // Enter falls on cancel, so going on takes a deliberate choice. Esc and the close box count as
    // the escape button and give false.
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    box.exec();
    return box.clickedButton() == yes;
}

SaveChoice QtUserDialogs::askSaveChanges(QWidget* parent, const QString& name) {
    std::unique_ptr<QMessageBox> box(question(parent, QStringLiteral("変更を保存しますか?"),
                                              QStringLiteral("「%1」").arg(name)));
    QPushButton* save = box->addButton(QStringLiteral("保存(&S)"), QMessageBox::AcceptRole);
    QPushButton* discard =
        box->addButton(QStringLiteral("保存しない(&N)"), QMessageBox::DestructiveRole);
    QPushButton* cancel = box->addButton(QStringLiteral("キャンセル"), QMessageBox::RejectRole);
    // Enter saves here, the answer that loses nothing.
    box->setDefaultButton(save);
    box->setEscapeButton(cancel);
    box->exec();
    if (box->clickedButton() == save) {
        return SaveChoice::Save;
    }
    // Anything but the two explicit buttons ends as Cancel, so changes are dropped only on a click
    // on 保存しない.
    return box->clickedButton() == discard ? SaveChoice::Discard : SaveChoice::Cancel;
}

bool QtUserDialogs::askDiscardDrawing(QWidget* parent) {
    std::unique_ptr<QMessageBox> box(
        question(parent, QStringLiteral("ドット編集の変更を破棄しますか?"), QString()));
    QPushButton* discard = box->addButton(QStringLiteral("破棄(&D)"), QMessageBox::DestructiveRole);
    QPushButton* cancel = box->addButton(QStringLiteral("キャンセル"), QMessageBox::RejectRole);
    // Enter and Esc both keep the drawing; only the discard button returns true.
    box->setDefaultButton(cancel);
    box->setEscapeButton(cancel);
    box->exec();
    return box->clickedButton() == discard;
}

RecoveryChoice QtUserDialogs::askRestore(QWidget* parent, const QString& name,
                                         const QDateTime& changed) {
    // The two-argument arg() fills both places in one pass, so a file name that contains "%2" is
    // not itself replaced by the date, as it would be with chained calls.
    std::unique_ptr<QMessageBox> box(question(
        parent, QStringLiteral("前回保存されなかった変更があります。復元しますか?"),
        QStringLiteral(
            "「%1」\n最後の変更: %2\n\n後で を選ぶと、次に起動したときにもう一度たずねます。")
            .arg(name, changed.toLocalTime().toString(QStringLiteral("yyyy年M月d日 HH:mm:ss")))));
    QPushButton* restore = box->addButton(QStringLiteral("復元する(&R)"), QMessageBox::AcceptRole);
    QPushButton* discard =
        box->addButton(QStringLiteral("破棄する(&D)"), QMessageBox::DestructiveRole);
    // Esc and the close box put the question off as 後で does.
    QPushButton* later = box->addButton(QStringLiteral("後で(&L)"), QMessageBox::RejectRole);
    box->setDefaultButton(restore);
    box->setEscapeButton(later);
    box->exec();
    if (box->clickedButton() == restore) {
        return RecoveryChoice::Restore;
    }
    // Later is the fallback, so a recovery is thrown away only when 破棄する itself was clicked.
    return box->clickedButton() == discard ? RecoveryChoice::Discard : RecoveryChoice::Later;
}

} // namespace mokorin::ui
