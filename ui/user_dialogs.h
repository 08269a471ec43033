#pragma once
// The file dialogs and error messages of the main window, behind an
// interface so that tests can script them.

#include "data/pet_merge.h"
#include "frames/anim_gif.h"
#include "frames/catalogue.h"

#include <QString>
#include <QStringList>

#include <map>
#include <optional>

class QDateTime;
class QFileDialog;
class QFontMetrics;
class QWidget;

namespace mokorin::ui {

// Label and pattern pairs, separated by "|"; index 1 = character files,
// 2 = pictures, 3 = all files.
inline const QString FileFilter = QStringLiteral(
    "キャラファイル(*.MKC)|*.MKC|画像ﾌｧｲﾙ(*.bmp,*.mmp)|*.bmp;*.mmp|すべてのﾌｧｲﾙ(*.*)|*.*"
    "|画像ﾌｧｲﾙ(*.bmp,*.png,*.gif,*.ico,*.jpg,*.jpeg,*.mmp)"
    "|*.bmp;*.png;*.gif;*.ico;*.jpg;*.jpeg;*.mmp");
inline constexpr int FilterCharaFiles = 1;
inline constexpr int FilterPictures = 2;

// Where pasted pets go (over the current pet and those after it, or after
// the last pet) and what becomes of their references to one another.
struct PetPasteChoice {
    bool append = false;
    RefChoice refs = RefChoice::Remap;
};

// The answers to 「変更を保存しますか?」.
enum class SaveChoice { Save, Discard, Cancel };
// The answers to a recovery's offer; Later keeps it for the next start.
enum class RecoveryChoice { Restore, Discard, Later };

// What アニメをGIFで保存 writes.
struct GifChoice {
    QString path;
    int scale = DefaultAnimScale;
    int cell = AllPreviewCells; // or one preview cell
};

// What the catalogue's question offers: where pets are chosen elsewhere.
struct CatalogueOffer {
    int petCount = 1;
    std::vector<int> selected; // in パラメータ一覧, or the current pet
    std::vector<int> filtered; // the filter shown in ペット一覧 or パラメータ一覧; empty: none
    QString initialName;   // of the file, for a catalogue to write
    bool printing = false; // only pets and fields: no file, no form
};

// The catalogue asked for; its choice's title is the window's to give.
struct CatalogueRequest {
    QString path; // empty when printing
    CatalogueFormat format = CatalogueFormat::Html;
    CatalogueChoice choice;
};

class UserDialogs {
  public:
    virtual ~UserDialogs() = default;
    // An existing file, or nothing when the user cancelled.
    virtual std::optional<QString> openFile(QWidget* parent, int filterIndex) = 0;
    // A file to write; the user has agreed to overwrite an existing one.
    virtual std::optional<QString> saveFile(QWidget* parent, int filterIndex,
                                            const QString& initialPath) = 0;
    virtual void showError(QWidget* parent, const QString& text) = 0;
    // A picture file to write (PNG, BMP or a raw ".mmp"), proposing
    // `initialName`; the user has agreed to overwrite an existing one.
    virtual std::optional<QString> savePicture(QWidget* parent, const QString& initialName) = 0;
    // Where the evolution graph's picture goes (PNG, or SVG by a name ending
    // in ".svg"), proposing `initialName`; the user has agreed to overwrite.
    // Unscripted, a cancel.
    virtual std::optional<QString> saveGraphPicture(QWidget* parent, const QString& initialName) {
        (void)parent;
        (void)initialName;
        return std::nullopt;
    }
    // The animations to save as a GIF (all six or one, the scale), then the
    // file, proposing `initialName`; the user has agreed to overwrite.
    virtual std::optional<GifChoice> askGifExport(QWidget* parent, const QString& initialName) = 0;
    // A pet number from 1 to `count`, proposing `proposed`; nothing when the
    // user cancelled.
    virtual std::optional<int> askPetNumber(QWidget* parent, const QString& title, int proposed,
                                            int count) = 0;
    // One of `entries` (an index), proposing `proposed`; nothing when the
    // user cancelled.
    virtual std::optional<int> chooseEntry(QWidget* parent, const QString& title,
                                           const QString& label, const QStringList& entries,
                                           int proposed) = 0;
    // A question before something is overwritten: true to go on. Unscripted,
    // it goes on.
    virtual bool confirm(QWidget* parent, const QString& question, const QString& goOn) {
        (void)parent;
        (void)question;
        (void)goOn;
        return true;
    }
    // Where `count` pets go, the current pet being `current` of `petCount`;
    // nothing when the user cancelled. Unscripted, a cancel.
    virtual std::optional<PetPasteChoice> askPetPaste(QWidget* parent, int count, int current,
                                                      int petCount) {
        (void)parent;
        (void)count;
        (void)current;
        (void)petCount;
        return std::nullopt;
    }
    // Unsaved changes of the file named `name` are about to be dropped:
    // 保存, 保存しない or キャンセル (Esc and the close box cancel).
    // カタログを書き出す / 印刷: which pets, which fields, and for a file its
    // form, scale and name; nothing when the user cancelled.
    virtual std::optional<CatalogueRequest> askCatalogue(QWidget* parent,
                                                         const CatalogueOffer& offer) {
        (void)parent;
        (void)offer;
        return std::nullopt;
    }
    virtual SaveChoice askSaveChanges(QWidget* parent, const QString& name) = 0;
    // The frame painter holds a drawing: true to throw it away.
    virtual bool askDiscardDrawing(QWidget* parent) = 0;
    // A recovery of `name`, last changed at `changed`: 復元する or 破棄する.
    virtual RecoveryChoice askRestore(QWidget* parent, const QString& name,
                                      const QDateTime& changed) = 0;
};

// The real dialogs. Each opens in the folder last used during this run; the
// program remembers nothing between runs.
class QtUserDialogs : public UserDialogs {
  public:
    std::optional<QString> openFile(QWidget* parent, int filterIndex) override;
    std::optional<QString> saveFile(QWidget* parent, int filterIndex,
                                    const QString& initialPath) override;
    void showError(QWidget* parent, const QString& text) override;
    std::optional<QString> savePicture(QWidget* parent, const QString& initialName) override;
    std::optional<QString> saveGraphPicture(QWidget* parent, const QString& initialName) override;
    std::optional<GifChoice> askGifExport(QWidget* parent, const QString& initialName) override;
    std::optional<int> askPetNumber(QWidget* parent, const QString& title, int proposed,
                                    int count) override;
    std::optional<int> chooseEntry(QWidget* parent, const QString& title, const QString& label,
                                   const QStringList& entries, int proposed) override;
    bool confirm(QWidget* parent, const QString& question, const QString& goOn) override;
    std::optional<PetPasteChoice> askPetPaste(QWidget* parent, int count, int current,
                                              int petCount) override;
    std::optional<CatalogueRequest> askCatalogue(QWidget* parent,
                                                 const CatalogueOffer& offer) override;
    SaveChoice askSaveChanges(QWidget* parent, const QString& name) override;
    bool askDiscardDrawing(QWidget* parent) override;
    RecoveryChoice askRestore(QWidget* parent, const QString& name,
                              const QDateTime& changed) override;

  private:
    std::optional<QString> run(QFileDialog& dialog);

    QString lastFolder_;
    // The filter last chosen in each kind of open dialog, for the run.
    std::map<int, QString> lastFilter_;
    GifChoice lastGif_; // the animation and scale chosen last
};

// QFileDialog name filters for FileFilter: labels exactly as written, and
// patterns that match regardless of case ("pets.mkc" shows under "*.MKC").
QStringList dialogNameFilters();

// Gives a file dialog the filter list with `filterIndex` (1-based) chosen,
// and Qt's own dialog with its sizes and dates written as in Japan.
void configureFileDialog(QFileDialog& dialog, int filterIndex);
void prepareFileDialog(QFileDialog& dialog);

// `text` with its lines broken between phrases so that each fits in `width`:
// after 「。」 and 「、」, before an opening bracket and after a closing one
// (with its particle), so that a quoted file name keeps a line of its own
// when the sentence does not fit. A phrase wider than `width` stays whole.
QString breakBetweenPhrases(const QString& text, const QFontMetrics& metrics, int width);

} // namespace mokorin::ui
