// The catalogue's question: which pets (all, the ones selected, or the ones
// a filter shows), which fields, and for a file its form, scale and name.
#include "ui/user_dialogs.h"

#include "io/field_captions.h"
#include "ui/toolkit/window_rules.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace mokorin::ui {

namespace {

// "ペット 3, 5, 7 ほか 12 匹": a list of pets short enough for a label.
QString petsText(const std::vector<int>& pets) {
    // Shows at most five numbers, in the order given.
    QStringList shown;
    for (std::size_t i = 0; i < pets.size() && i < 5; ++i) {
        shown << QString::number(pets[i]);
    }
    QString text = QStringLiteral("ペット ") + shown.join(QStringLiteral(", "));
    // Seven pets 3, 5, 7, 9, 11, 13, 15 give "ペット 3, 5, 7, 9, 11 ほか 2 匹"; exactly five get no such
    // ending.
    if (pets.size() > 5) {
        text += QStringLiteral(" ほか %1 匹").arg(pets.size() - 5);
    }
    return text;
}

} // namespace

// Asks in up to two steps: first the choices, then, unless printing, the file name. Cancelling
// either one returns nullopt and drops the answers already given.
std::optional<CatalogueRequest> QtUserDialogs::askCatalogue(QWidget* parent,
                                                            const CatalogueOffer& offer) {
    QDialog ask(parent);
    ask.setObjectName(QStringLiteral("CatalogueDialog"));
    ask.setWindowTitle(offer.printing ? QStringLiteral("印刷")
                                      : QStringLiteral("カタログを書き出す"));
    auto* layout = new QVBoxLayout(&ask);

    auto* petsBox = new QGroupBox(QStringLiteral("ペット"), &ask);
    auto* petsColumn = new QVBoxLayout(petsBox);
    auto* petsGroup = new QButtonGroup(petsBox);
    // The position in this array is also the radio button's id, which picks the source again after
    // OK. A null list stands for all pets; the other two point into the offer, which must outlive
    // the dialog.
    const std::pair<QString, const std::vector<int>*> sources[] = {
        {QStringLiteral("すべて（%1 匹）").arg(offer.petCount), nullptr},
        {QStringLiteral("選んだペット（%1）").arg(petsText(offer.selected)), &offer.selected},
        {QStringLiteral("絞り込みで表示中のペット（%1 匹）").arg(offer.filtered.size()),
         &offer.filtered},
    };
    for (int i = 0; i < 3; ++i) {
        auto* b = new QRadioButton(sources[i].first, petsBox);
        b->setObjectName(QStringLiteral("CataloguePets%1").arg(i));
        // An empty list cannot be chosen. The first button has no list, so it stays enabled and is
        // the one checked at the start.
        b->setEnabled(!sources[i].second || !sources[i].second->empty());
        b->setChecked(i == 0);
        petsGroup->addButton(b, i);
        petsColumn->addWidget(b);
    }
    layout->addWidget(petsBox);

    // Every field the windows show, the usual ones ticked.
    auto* fields = new QListWidget(&ask);
    fields->setObjectName(QStringLiteral("CatalogueFields"));
    const std::vector<const PetField*> usual = defaultCatalogueFields();
    for (const PetField* field : editedFields()) {
        const QString caption = fieldCaption(*field);
        if (caption.isEmpty() || field->kind == FieldKind::PetReference ||
            field->kind == FieldKind::LifeStone) {
            continue; // evolutions have a part of their own
        }
        auto* item = new QListWidgetItem(caption, fields);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        item->setCheckState(std::count(usual.begin(), usual.end(), field) ? Qt::Checked
                                                                          : Qt::Unchecked);
        // The item carries the field's address as const void*; it must be read back below as that
        // same type, or the QVariant yields null.
        item->setData(Qt::UserRole, QVariant::fromValue(static_cast<const void*>(field)));
    }
    auto* fieldsBox = new QGroupBox(QStringLiteral("載せる項目（進化はいつも載ります）"), &ask);
    auto* fieldsColumn = new QVBoxLayout(fieldsBox);
    fieldsColumn->addWidget(fields);
    layout->addWidget(fieldsBox, 1);

    auto* form = new QFormLayout;
    auto* kind = new QComboBox(&ask);
    kind->setObjectName(QStringLiteral("CatalogueFormat"));
    kind->addItem(QStringLiteral("HTML（ブラウザで見る・共有する）"));
    kind->addItem(QStringLiteral("PDF（A4）"));
    auto* scale = new QSpinBox(&ask);
    scale->setObjectName(QStringLiteral("CatalogueScale"));
    scale->setRange(2, 8);
    scale->setValue(DefaultCatalogueScale);
    scale->setSuffix(QStringLiteral(" 倍"));
    auto* animations = new QCheckBox(QStringLiteral("アニメーションも載せる（GIF）"), &ask);
    animations->setObjectName(QStringLiteral("CatalogueAnimations"));
    if (!offer.printing) {
        form->addRow(QStringLiteral("形式(&F):"), kind);
        form->addRow(QStringLiteral("画像の拡大率(&S):"), scale);
        form->addRow(QString(), animations);
        // The lambda copies the widget pointers, and the connection ends with the dialog that owns
        // them.
        QObject::connect(kind, &QComboBox::currentIndexChanged, &ask, [=](int index) {
            scale->setEnabled(index == 0); // the PDF lays its pictures out by the page
            animations->setEnabled(index == 0);
        });
    }
    layout->addLayout(form);
    layout->addWidget(okCancelButtons(ask));
    if (!askedOk(ask)) {
        return std::nullopt;
    }

    CatalogueRequest request;
    const int source = petsGroup->checkedId();
    // Pet numbers start at 1, so a count of 12 gives 1 to 12, and a count of 0 leaves the list
    // empty.
    if (source == 0) {
        for (int p = 1; p <= offer.petCount; ++p) {
            request.choice.pets.push_back(p);
        }
    } else {
        // Any other id has a list, so the pointer is not null here; the numbers are copied into
        // the request.
        request.choice.pets = *sources[source].second;
    }
    // The chosen fields keep the order of the list, and there may be none.
    for (int i = 0; i < fields->count(); ++i) {
        if (fields->item(i)->checkState() == Qt::Checked) {
            request.choice.fields.push_back(static_cast<const PetField*>(
                fields->item(i)->data(Qt::UserRole).value<const void*>()));
        }
    }
    // Index 0 is the HTML entry, so this depends on the order of the addItem calls above.
    request.format = kind->currentIndex() == 0 ? CatalogueFormat::Html : CatalogueFormat::Pdf;
    request.choice.scale = scale->value();
    // Switching to PDF disables the box but does not clear its tick, so the format is checked as
    // well.
    request.choice.animations = request.format == CatalogueFormat::Html && animations->isChecked();
    // Printing needs no file, so the request goes back with its path unset.
    if (offer.printing) {
        return request;
    }

    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    prepareFileDialog(dialog);
    const bool html = request.format == CatalogueFormat::Html;
    dialog.setNameFilters({html ? QStringLiteral("HTML (*.html)") : QStringLiteral("PDF (*.pdf)")});
    dialog.setDefaultSuffix(html ? QStringLiteral("html") : QStringLiteral("pdf"));
    if (!lastFolder_.isEmpty()) {
        dialog.setDirectory(lastFolder_);
    }
    // Only the last suffix is swapped for the chosen format's: "pets.MKC" becomes "pets.html" or
    // "pets.pdf", and "a.b.MKC" becomes "a.b.html".
    dialog.selectFile(QFileInfo(offer.initialName).completeBaseName() +
                      (html ? QStringLiteral(".html") : QStringLiteral(".pdf")));
    const auto path = run(dialog);
    if (!path) {
        return std::nullopt;
    }
    request.path = *path;
    return request;
}

} // namespace mokorin::ui
