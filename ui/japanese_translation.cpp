#include "ui/japanese_translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace mokorin::ui {

namespace {

// Qt 6 names the file dialog's kinds ("Folder", "Alias") under a context of
// their own that its Japanese catalogue does not have yet; the catalogue has
// the same words under the file dialog's context.
class MovedWords : public QTranslator {
  public:
    MovedWords(const QTranslator& catalogue, QObject* parent)
        : QTranslator(parent), catalogue_(catalogue) {}

    QString translate(const char* context, const char* source, const char* /*disambiguation*/,
                      int n) const override {
        if (qstrcmp(context, "QAbstractFileIconProvider") == 0) {
            return catalogue_.translate("QFileDialog", source, nullptr, n);
        }
        return {};
    }
    bool isEmpty() const override { return false; }

  private:
    const QTranslator& catalogue_;
};

} // namespace

bool installJapaneseTranslation(QCoreApplication& app) {
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    auto* translator = new QTranslator(&app);
    if (!translator->load(QStringLiteral("qtbase_ja"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    // Installed first, so asked last: only for words the catalogue lacks.
    QCoreApplication::installTranslator(new MovedWords(*translator, translator));
    QCoreApplication::installTranslator(translator);
    return true;
}

} // namespace mokorin::ui
