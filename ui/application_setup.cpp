/*
 * Sets up an existing QApplication; the translation call's result is dropped, and the font is read
 * only after the style is installed.
 */
#include "ui/application_setup.h"

#include "ui/japanese_translation.h"
#include "ui/toolkit/clipboard_reader.h"
#include "ui/toolkit/japanese_font.h"
#include "ui/toolkit/toolkit_style.h"

#include <QApplication>

namespace mokorin::ui {

void prepareApplication(QApplication& app) {
    (void)installJapaneseTranslation(app);
    installToolkitStyle();
    QApplication::setFont(withJapaneseFallbacks(QApplication::font()));
    boundTextFieldPastes(app);
}

} // namespace mokorin::ui
