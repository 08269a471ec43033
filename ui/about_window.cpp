/*
 * Builds the version window and keeps track of the one that is open. showSingle() hands a factory
 * to showSingleWindow; the factory constructs the window and then calls load(). The constructor
 * makes the controls and sets their fonts, while load() writes the texts, and it measures with the
 * description label's font and width, so it has to run after the constructor has set both.
 */
#include "ui/about_window.h"

#include "ui/app_icon.h"
#include "ui/toolkit/japanese_font.h"
#include "ui/toolkit/single_view.h"
#include "ui/toolkit/twips.h"
#include "ui/toolkit/window_rules.h"
#include "version.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStringList>

namespace mokorin::ui {

namespace {
// A QPointer turns null by itself when its window is deleted, so current() never returns a
// dangling pointer.
QPointer<frmAbout> openWindow;

QLabel* makeLabel(QWidget* parent, const char* name, int l, int t, int w, int h) {
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    placeTwips(label, l, t, w, h);
    return label;
}
} // namespace

frmAbout::frmAbout()
    : QDialog(nullptr, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                           Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("frmAbout"));
    // Closing deletes the window, so no caller may keep the pointer past that.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setUpWindow(this, QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報"), 5130, 2535);
    setFixedSize(size());

    auto* picIcon = new QLabel(this);
    picIcon->setObjectName(QStringLiteral("picIcon"));
    picIcon->setPixmap(appIcon().pixmap(32, 32));
    picIcon->move(twips(240), twips(240));
    picIcon->adjustSize();

    lblTitle = makeLabel(this, "lblTitle", 1050, 240, 1845, 240);
    lblVersion = makeLabel(this, "lblVersion", 3000, 240, 1725, 225);
    lblDescription = makeLabel(this, "lblDescription", 1050, 600, 3885, 1530);
    lblDescription->setWordWrap(true);
    // Six lines, the sentence broken in two, must fit the label's height.
    lblDescription->setFont(japaneseFont(8.25));
    lblTitle->setFont(japaneseFont());
    lblVersion->setFont(japaneseFont());

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    placeTwips(cmdOK, 3600, 2160, 1380, 345);
    cmdOK->setDefault(true);
    // Enter (default button), Esc (QDialog's reject) and the button all close.
    connect(cmdOK, &QPushButton::clicked, this, &frmAbout::close);
    connect(this, &QDialog::rejected, this, &frmAbout::close);
    cmdOK->setFocus();
}

void frmAbout::load() {
    centreOnScreen(this);
    // Replaces the shorter title given in the constructor.
    setWindowTitle(AppTitle + QStringLiteral("のﾊﾞｰｼﾞｮﾝ情報"));
    lblVersion->setText(QStringLiteral("ﾊﾞｰｼﾞｮﾝ %1.%2.%3")
                            .arg(VersionMajor)
                            .arg(VersionMinor)
                            .arg(VersionRevision));
    lblTitle->setText(AppTitle);
    // The sentence is one line of the description; where it does not fit the
    // label it breaks between its two phrases, never leaving "す。" alone.
    const QString phrase1 = QStringLiteral("　もこりんNEOのペットデータを");
    const QString phrase2 = QStringLiteral("作成するプログラムです。");
    const QStringList lines = {
        QStringLiteral("ｱﾌﾟﾘｹｰｼｮﾝの説明"),
        QString(),
        phrase1 + phrase2,
        QString(),
        QStringLiteral("© 2026 MokorinBuilder 開発チーム"),
    };
    // load() appends to the description, so it starts from empty.
    description_.clear();
    for (const QString& line : lines) {
        description_ += line + QLatin1Char('\r');
    }
    // The label gets a copy with line feeds, while description_ keeps its carriage returns and its
    // unbroken sentence.
    QString shown = description_;
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QFontMetrics metrics(lblDescription->font());
    // Both sides are in pixels. If the sentence is wider than the label, the break between the
    // phrases turns the five entries into six lines; otherwise the text stays as it is.
    if (metrics.horizontalAdvance(phrase1 + phrase2) > lblDescription->width()) {
        shown.replace(phrase1 + phrase2, phrase1 + QLatin1Char('\n') + phrase2);
    }
    lblDescription->setText(shown);
}

frmAbout* frmAbout::current() {
    return openWindow.data();
}

frmAbout* frmAbout::showSingle() {
    return showSingleWindow(openWindow, [] {
        auto* window = new frmAbout();
        window->load();
        // No owner: it goes when the program ends.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, window,
                         [] { delete openWindow.data(); });
        return window;
    });
}

} // namespace mokorin::ui
