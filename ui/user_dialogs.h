#pragma once
// The file dialogs and error messages of the main window, behind an
// interface so that tests can script them.

#include <QString>

#include <optional>

class QFileDialog;
class QWidget;

namespace mokorin::ui {

// Label and pattern pairs, separated by "|"; index 1 = character files,
// 2 = pictures, 3 = all files.
inline const QString FileFilter = QStringLiteral(
    "キャラファイル(*.MKC)|*.MKC|画像ﾌｧｲﾙ(*.bmp,*.mmp)|*.bmp;*.mmp|すべてのﾌｧｲﾙ(*.*)|*.*"
    "|画像ﾌｧｲﾙ(*.bmp,*.png,*.gif,*.ico,*.jpg,*.mmp)"
    "|*.bmp;*.png;*.gif;*.ico;*.jpg;*.jpeg;*.mmp");
inline constexpr int FilterCharaFiles = 1;
inline constexpr int FilterPictures = 2;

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
    // A pet number from 1 to `count`, proposing `proposed`; nothing when the
    // user cancelled.
    virtual std::optional<int> askPetNumber(QWidget* parent, const QString& title, int proposed,
                                            int count) = 0;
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
    std::optional<int> askPetNumber(QWidget* parent, const QString& title, int proposed,
                                    int count) override;

  private:
    std::optional<QString> run(QFileDialog& dialog);

    QString lastFolder_;
};

// QFileDialog name filters for FileFilter: labels exactly as written, and
// patterns that match regardless of case ("pets.mkc" shows under "*.MKC").
QStringList dialogNameFilters();

// Gives a file dialog the filter list with `filterIndex` (1-based) chosen.
void configureFileDialog(QFileDialog& dialog, int filterIndex);

} // namespace mokorin::ui
