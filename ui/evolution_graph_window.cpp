#include "ui/evolution_graph_window.h"

#include "doc/pet_document.h"
#include "frames/picture_loader.h"
#include "io/error_text.h"
#include "io/file_io.h"
#include "ui/toolkit/japanese_font.h"
#include "ui/toolkit/window_rules.h"

#include <QBuffer>
#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QSvgGenerator>
#include <QVBoxLayout>

#include <numeric>

namespace mokorin::ui {

namespace {

const QString Caption = QStringLiteral("進化の系統図");

QPointer<EvolutionGraphWindow> openWindow;

// The whole scene at one scene pixel per pixel, on white.
Result<QByteArray> encodeScene(QGraphicsScene& scene, bool svg) {
    const QRectF source = scene.sceneRect();
    const QSize size = source.size().toSize();
    const QRectF target(0, 0, size.width(), size.height());
    if (svg) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QSvgGenerator generator;
        generator.setOutputDevice(&buffer);
        generator.setSize(size);
        generator.setViewBox(target);
        generator.setTitle(Caption);
        QPainter painter(&generator);
        painter.fillRect(target, Qt::white);
        scene.render(&painter, target, source);
        painter.end();
        return bytes;
    }
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    scene.render(&painter, target, source);
    painter.end();
    return encodePicture(image, "png");
}

} // namespace

EvolutionGraphWindow::EvolutionGraphWindow(PetDocument& doc, QWidget* parent)
    : QWidget(parent, Qt::Window), doc_(doc) {
    setObjectName(QStringLiteral("EvolutionGraphWindow"));
    setFont(japaneseFont());
    setWindowTitle(Caption);

    wholeFile_ = new QCheckBox(QStringLiteral("ファイル全体"), this);
    wholeFile_->setObjectName(QStringLiteral("chkWholeFile"));
    save_ = new QPushButton(QStringLiteral("画像として保存..."), this);
    save_->setObjectName(QStringLiteral("cmdSaveImage"));
    view_ = new QGraphicsView(this);
    view_->setObjectName(QStringLiteral("graphView"));
    view_->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    view_->setDragMode(QGraphicsView::ScrollHandDrag);
    view_->setBackgroundBrush(Qt::white);
    message_ = new QLabel(this);
    message_->setObjectName(QStringLiteral("lblMessage"));
    message_->setWordWrap(true);
    message_->hide();

    auto* bar = new QHBoxLayout;
    bar->addWidget(wholeFile_);
    bar->addStretch();
    bar->addWidget(save_);
    auto* column = new QVBoxLayout(this);
    column->addLayout(bar);
    column->addWidget(message_);
    column->addWidget(view_, 1);
    resize(760, 560);

    askPath = [this] { return askPathWithDialog(); };
    showError = [this](const QString& text) { QMessageBox::warning(this, Caption, text); };

    connect(wholeFile_, &QCheckBox::toggled, this, [this] { refresh(); });
    connect(save_, &QPushButton::clicked, this, &EvolutionGraphWindow::saveImage);
    // Any edit may add or remove an edge, or change a label; refresh() finds
    // out cheaply whether the drawing changes.
    connect(&doc_, &PetDocument::paramsChanged, this, [this] { refresh(); });
    connect(&doc_, &PetDocument::countChanged, this, [this] { refresh(); });
    connect(&doc_, &PetDocument::currentPetChanged, this, [this] { refresh(); });
    connect(&doc_, &PetDocument::tableReplaced, this, [this] { refresh(true); });
    connect(&doc_, &PetDocument::frameChanged, this, &EvolutionGraphWindow::updatePicture);
    refresh(true);
}

EvolutionGraphWindow* EvolutionGraphWindow::showSingle(PetDocument& doc, QWidget* parent) {
    EvolutionGraphWindow* window = openWindow.data();
    if (window && &window->doc_ != &doc) {
        delete window;
        window = nullptr;
    }
    if (!window) {
        window = new EvolutionGraphWindow(doc, parent);
        window->setAttribute(Qt::WA_DeleteOnClose);
        // Without an owner to take it along, it goes with the document.
        connect(&doc, &QObject::destroyed, window, [window] { delete window; });
        centreOnScreen(window);
        window->show();
        openWindow = window;
    } else {
        window->raise();
        window->activateWindow();
    }
    return window;
}

EvolutionGraphWindow* EvolutionGraphWindow::current() {
    return openWindow.data();
}

PetNodeItem* EvolutionGraphWindow::node(int pet) const {
    for (QGraphicsItem* item : scene_->items()) {
        auto* n = qgraphicsitem_cast<PetNodeItem*>(item);
        if (n && n->pet() == pet) {
            return n;
        }
    }
    return nullptr;
}

void EvolutionGraphWindow::refresh(bool force) {
    const PetTable& table = doc_.pets();
    const int currentPet = doc_.currentPet();
    const bool whole = wholeFile_->isChecked();
    std::vector<int> pets;
    if (whole) {
        pets.resize(static_cast<std::size_t>(std::max(0, doc_.petCount())));
        std::iota(pets.begin(), pets.end(), 1);
        setWindowTitle(
            QStringLiteral("%1 - ファイル全体（%2系統）").arg(Caption).arg(families(table).size()));
    } else {
        pets = familyOf(table, currentPet);
        setWindowTitle(QStringLiteral("%1 - ペット%2").arg(Caption).arg(currentPet));
    }
    EvolutionGraph graph = evolutionGraphOf(table, pets);
    if (drawn_ && !force && graph == shown_) {
        markCurrent();
        return;
    }

    // A new scene, the old one deleted later: a click on one of its nodes
    // may be what brought us here.
    auto* scene = new QGraphicsScene(this);
    QString whyNot;
    drawn_ = drawEvolutionGraph(*scene, table, graph, currentPet, whole, &whyNot);
    shown_ = std::move(graph);
    for (QGraphicsItem* item : scene->items()) {
        if (auto* n = qgraphicsitem_cast<PetNodeItem*>(item)) {
            connect(n, &PetNodeItem::chosen, this, &EvolutionGraphWindow::choose);
        }
    }
    if (scene_) {
        scene_->deleteLater();
    }
    scene_ = scene;
    view_->setScene(scene_);

    if (!drawn_) {
        message_->setText(QStringLiteral("系統図を配置できませんでした。") + whyNot);
    } else if (shown_.pets.empty()) {
        message_->setText(QStringLiteral("表示するペットがありません。"));
    }
    message_->setVisible(!drawn_ || shown_.pets.empty());
    if (PetNodeItem* n = node(currentPet)) {
        view_->centerOn(n);
    }
}

void EvolutionGraphWindow::markCurrent() {
    const int currentPet = doc_.currentPet();
    for (QGraphicsItem* item : scene_->items()) {
        if (auto* n = qgraphicsitem_cast<PetNodeItem*>(item)) {
            n->setCurrent(!n->missing() && n->pet() == currentPet);
            if (n->isCurrent()) {
                view_->ensureVisible(n);
            }
        }
    }
}

void EvolutionGraphWindow::updatePicture(int pet, int slot) {
    if (slot != 0) {
        return;
    }
    if (PetNodeItem* n = node(pet); n && !n->missing()) {
        n->setPicture(nodePicture(doc_.pets(), pet));
    }
}

void EvolutionGraphWindow::choose(int pet) {
    doc_.setCurrentPet(pet);
    emit petChosen(pet);
}

std::optional<QString> EvolutionGraphWindow::askPathWithDialog() {
    QFileDialog dialog(this, QStringLiteral("画像として保存"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    const QStringList filters = {QStringLiteral("PNG 画像 (*.png)"),
                                 QStringLiteral("SVG 画像 (*.svg)")};
    dialog.setNameFilters(filters);
    dialog.setDefaultSuffix(QStringLiteral("png"));
    connect(&dialog, &QFileDialog::filterSelected, &dialog,
            [&dialog, svg = filters[1]](const QString& filter) {
                dialog.setDefaultSuffix(filter == svg ? QStringLiteral("svg")
                                                      : QStringLiteral("png"));
            });
    dialog.selectFile(wholeFile_->isChecked()
                          ? QStringLiteral("evolution-all.png")
                          : QStringLiteral("evolution-pet%1.png").arg(doc_.currentPet()));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog.selectedFiles().constFirst();
}

void EvolutionGraphWindow::saveImage() {
    const std::optional<QString> path = askPath();
    if (!path) {
        return;
    }
    const bool svg = path->endsWith(QLatin1String(".svg"), Qt::CaseInsensitive);
    const Result<QByteArray> bytes = encodeScene(*scene_, svg);
    const Result<void> saved =
        bytes ? saveFileAtomically(*path, *bytes) : Result<void>(bytes.error());
    if (!saved) {
        showError(QStringLiteral("ファイル「%1」に保存できませんでした。\n%2")
                      .arg(QFileInfo(*path).fileName(), errorText(saved.error())));
    }
}

void openEvolutionGraph(PetDocument& doc, QWidget* parent) {
    EvolutionGraphWindow::showSingle(doc, parent);
}

} // namespace mokorin::ui
