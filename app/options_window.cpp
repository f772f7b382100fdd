#include "app/options_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolBar>
#include <QVBoxLayout>
#include <limits>
#include <optional>
#include <stdexcept>

#include "app/application.h"
#include "app/interface_texts.h"
#include "app/options_target.h"
#include "app/settings_file.h"
#include "settings/language_file.h"
#include "views/five_schedules_tab.h"
#include "views/portrait_tab.h"
#include "views/schedule_tab.h"
#include "views/tab_widgets.h"

using velkora::LineType;
using velkora::OptionsItem;
using velkora::OptionsState;
using velkora::ScaledView;
using velkora::TextEncoding;
using velkora::ViewScales;
using velkora::gui::named;

namespace {

constexpr QSize kDesignedSize(459, 318);
constexpr int kChartsLeftWithLabels = velkora::gui::FiveSchedulesTab::kChartsLeft;  // 204
constexpr int kChartsLeftCovering = 139;

QCheckBox* checkBox(const char* name, const char* caption, bool checked) {
    auto* box = named(new QCheckBox(QString::fromUtf8(caption)), name);
    box->setChecked(checked);
    return box;
}

QRadioButton* radioButton(const char* name, const char* caption, bool checked) {
    auto* radio = named(new QRadioButton(QString::fromUtf8(caption)), name);
    radio->setChecked(checked);
    return radio;
}

// A group box holding the given controls one under the other.
QGroupBox* group(const char* name, const char* caption, std::initializer_list<QWidget*> controls) {
    auto* box = named(new QGroupBox(QString::fromUtf8(caption)), name);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(6, 2, 6, 4);
    layout->setSpacing(2);
    for (QWidget* control : controls) layout->addWidget(control);
    layout->addStretch();
    return box;
}

// A view's group: its sub-groups side by side, then its further boxes one under the other.
QGroupBox* viewGroup(const char* name, const char* caption,
                     std::initializer_list<QGroupBox*> subGroups,
                     std::initializer_list<QWidget*> below) {
    auto* box = named(new QGroupBox(QString::fromUtf8(caption)), name);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(6, 2, 6, 4);
    layout->setSpacing(2);
    auto* row = new QHBoxLayout;
    for (QGroupBox* sub : subGroups) row->addWidget(sub);
    layout->addLayout(row);
    for (QWidget* control : below) layout->addWidget(control);
    layout->addStretch();
    return box;
}

LineType shownLineType(const QRadioButton* thin, const QRadioButton* fat) {
    if (thin->isChecked()) return LineType::Thin;
    if (fat->isChecked()) return LineType::Fat;
    return LineType::Neither;
}

// Checking a radio button runs its handler when it was not checked before; Neither unchecks
// both, which a pair of exclusive radio buttons does not allow by itself.
void showLineType(QRadioButton* thin, QRadioButton* fat, LineType type) {
    if (type == LineType::Thin) {
        thin->setChecked(true);
    } else if (type == LineType::Fat) {
        fat->setChecked(true);
    } else {
        for (QRadioButton* radio : {thin, fat}) {
            radio->setAutoExclusive(false);
            radio->setChecked(false);
            radio->setAutoExclusive(true);
        }
    }
}

void onChecked(QRadioButton* radio, TForm4* window, void (TForm4::*handler)()) {
    QObject::connect(radio, &QRadioButton::toggled, window, [window, handler](bool checked) {
        if (checked) (window->*handler)();
    });
}

}  // namespace

TForm4::TForm4(OptionsTarget& main)
    : QDialog(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                           Qt::WindowCloseButtonHint),
      Form1(main),
      programFolder_(QCoreApplication::applicationDirPath()) {
    setObjectName(QStringLiteral("Form4"));
    setWindowTitle(QStringLiteral("Options"));
    setFont(velkora::designedFont(font()));
    QPalette background = palette();
    background.setColor(QPalette::Window, QColor(227, 242, 251));
    setPalette(background);
    setAutoFillBackground(true);
    createControls();
    connectHandlers();
    showTranslatedTexts();
    fitToTexts();
}

void TForm4::showTranslatedTexts() {
    Button1->setText(tr("OK"));
    OldTextEncodingLabel->setText(tr("Encoding of old text files:"));
    OldTextEncodingBox->setItemText(0, tr("Automatic"));
    TrailGroup->setTitle(tr("Trail"));
    TrailAllRadio->setText(tr("All points"));
    TrailLastRadio->setText(tr("The last"));
    TrailUnitLabel->setText(tr("samples"));
    for (const ScalesControls& c : scales_) {
        c.scales->setText(tr("Scales"));
        c.normalisationLabel->setText(tr("Normalisation:"));
        c.normalisation->setItemText(0, tr("by the largest magnitude"));
        c.normalisation->setItemText(1, tr("from minimum to maximum"));
        c.normalisation->setItemText(2, tr("measured values"));
        if (c.equalUnits) c.equalUnits->setText(tr("1:1"));
    }
}

void TForm4::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) showTranslatedTexts();
    QDialog::changeEvent(event);
}

void TForm4::createControls() {
    RadioButton3 = radioButton("RadioButton3", "English", true);
    RadioButton4 = radioButton("RadioButton4", "Russian", false);
    GroupBox3 = group("GroupBox3", "Language", {RadioButton3, RadioButton4});
    CheckBox3 = checkBox("CheckBox3", "Hide Toolbar", false);
    GroupBox7 = group("GroupBox7", "Menu", {CheckBox3});
    CheckBox10 = checkBox("CheckBox10", "Management window", true);
    OldTextEncodingLabel = named(new QLabel, "OldTextEncodingLabel");
    OldTextEncodingLabel->setWordWrap(true);
    OldTextEncodingBox = named(new QComboBox, "OldTextEncodingBox");
    OldTextEncodingBox->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    for (TextEncoding encoding : velkora::kTextEncodings)
        OldTextEncodingBox->addItem(QString::fromLatin1(velkora::encodingName(encoding)),
                                    static_cast<int>(encoding));
    OldTextEncodingLabel->setBuddy(OldTextEncodingBox);
    // Across the top: the language and the menu, and under them the Management window and
    // the encoding, side by side.
    GroupBox8 = named(new QGroupBox(QStringLiteral("General")), "GroupBox8");
    auto* general = new QGridLayout(GroupBox8);
    general->setContentsMargins(6, 2, 6, 4);
    general->setSpacing(4);
    general->addWidget(GroupBox3, 0, 0);
    general->addWidget(GroupBox7, 0, 1);
    general->addWidget(CheckBox10, 1, 0, Qt::AlignTop);
    auto* encoding = new QVBoxLayout;
    encoding->setSpacing(2);
    encoding->addWidget(OldTextEncodingLabel);
    encoding->addWidget(OldTextEncodingBox, 0, Qt::AlignLeft);
    general->addLayout(encoding, 1, 1);

    // Each view's scales, made before its group so that the group holds them.
    const char* const prefixes[velkora::kScaledViews] = {"Graph", "PP", "PPP", "FiveGraphs"};
    for (std::size_t v = 0; v < velkora::kScaledViews; ++v) {
        ScalesControls& c = scales_[v];
        const QString prefix = QString::fromLatin1(prefixes[v]);
        c.scales = named(new QCheckBox, (prefix + QStringLiteral("ScalesBox")).toLatin1());
        c.normalisationLabel =
            named(new QLabel, (prefix + QStringLiteral("NormalisationLabel")).toLatin1());
        c.normalisation =
            named(new QComboBox, (prefix + QStringLiteral("NormalisationBox")).toLatin1());
        for (int i = 0; i < 3; ++i) c.normalisation->addItem(QString());
        c.normalisationLabel->setBuddy(c.normalisation);
        const auto view = static_cast<ScaledView>(v);
        if (view == ScaledView::Phase || view == ScaledView::PseudoPhase)
            c.equalUnits =
                named(new QCheckBox, (prefix + QStringLiteral("EqualUnitsBox")).toLatin1());
        showViewScales(view, velkora::designedScales(view));
    }
    auto scalesRow = [this](ScaledView view) {
        const ScalesControls& c = scales_[static_cast<std::size_t>(view)];
        auto* row = new QWidget;
        auto* layout = new QGridLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setHorizontalSpacing(6);
        layout->setVerticalSpacing(1);
        layout->addWidget(c.scales, 0, 0);
        if (c.equalUnits) layout->addWidget(c.equalUnits, 0, 1);
        layout->addWidget(c.normalisationLabel, 1, 0, 1, 2);
        layout->addWidget(c.normalisation, 2, 0, 1, 2, Qt::AlignLeft);
        return row;
    };

    CheckBox2 = checkBox("CheckBox2", "Legend", true);
    CheckBox1 = checkBox("CheckBox1", "3D", false);
    GroupBox1 = group("GroupBox1", "Visual", {CheckBox2, CheckBox1});
    RadioButton1 = radioButton("RadioButton1", "Thin", true);
    RadioButton2 = radioButton("RadioButton2", "Fat", false);
    GroupBox2 = group("GroupBox2", "Line type", {RadioButton1, RadioButton2});
    GroupBox4 = viewGroup("GroupBox4", "Schedule", {GroupBox1, GroupBox2},
                          {scalesRow(ScaledView::Schedule)});

    RadioButton9 = radioButton("RadioButton9", "Thin", true);
    RadioButton10 = radioButton("RadioButton10", "Fat", false);
    GroupBox14 = group("GroupBox14", "Line type", {RadioButton9, RadioButton10});
    CheckBox6 = checkBox("CheckBox6", "Schedules properties", true);
    CheckBox7 = checkBox("CheckBox7", "Show time", true);
    GroupBox13 = viewGroup("GroupBox13", "5 Schedules", {GroupBox14},
                           {CheckBox6, CheckBox7, scalesRow(ScaledView::Five)});

    CheckBox4 = checkBox("CheckBox4", "Legend", false);
    GroupBox9 = group("GroupBox9", "Visual", {CheckBox4});
    RadioButton5 = radioButton("RadioButton5", "Thin", true);
    RadioButton6 = radioButton("RadioButton6", "Fat", false);
    GroupBox6 = group("GroupBox6", "Line type", {RadioButton5, RadioButton6});
    CheckBox8 = checkBox("CheckBox8", "Show 2 schedules", false);
    GroupBox5 = viewGroup("GroupBox5", "Phase portrait", {GroupBox9, GroupBox6},
                          {CheckBox8, scalesRow(ScaledView::Phase)});

    CheckBox5 = checkBox("CheckBox5", "Legend", false);
    GroupBox12 = group("GroupBox12", "Visual", {CheckBox5});
    RadioButton7 = radioButton("RadioButton7", "Thin", true);
    RadioButton8 = radioButton("RadioButton8", "Fat", false);
    GroupBox11 = group("GroupBox11", "Line type", {RadioButton7, RadioButton8});
    CheckBox9 = checkBox("CheckBox9", "Show 2 schedules", false);
    GroupBox10 = viewGroup("GroupBox10", "Pseudo-phase portait", {GroupBox12, GroupBox11},
                           {CheckBox9, scalesRow(ScaledView::PseudoPhase)});

    TrailAllRadio = radioButton("TrailAllRadio", "", true);
    TrailLastRadio = radioButton("TrailLastRadio", "", false);
    TrailSpinBox = named(new QSpinBox, "TrailSpinBox");
    TrailSpinBox->setRange(1, std::numeric_limits<int>::max());
    TrailSpinBox->setValue(500);
    TrailSpinBox->setEnabled(false);
    TrailUnitLabel = named(new QLabel, "TrailUnitLabel");
    TrailGroup = named(new QGroupBox, "TrailGroup");
    auto* trailRow = new QHBoxLayout(TrailGroup);
    trailRow->setContentsMargins(6, 2, 6, 4);
    for (QWidget* control : std::initializer_list<QWidget*>{TrailAllRadio, TrailLastRadio,
                                                            TrailSpinBox, TrailUnitLabel})
        trailRow->addWidget(control);
    trailRow->addStretch();

    Button1 = named(new QPushButton, "Button1");
    Button1->setDefault(true);

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(6);
    // Two columns of the views under the general settings, so that the window keeps near its
    // designed width in either language.
    layout->addWidget(GroupBox8, 0, 0, 1, 2);
    layout->addWidget(GroupBox4, 1, 0);
    layout->addWidget(GroupBox5, 1, 1);
    layout->addWidget(GroupBox13, 2, 0);
    layout->addWidget(GroupBox10, 2, 1);
    layout->addWidget(TrailGroup, 3, 0, 1, 2);
    layout->addWidget(Button1, 4, 1, Qt::AlignRight);
}

void TForm4::connectHandlers() {
    connect(Button1, &QPushButton::clicked, this, &TForm4::Button1Click);
    const std::pair<QCheckBox*, void (TForm4::*)(bool)> boxes[] = {
        {CheckBox1, &TForm4::CheckBox1Click}, {CheckBox2, &TForm4::CheckBox2Click},
        {CheckBox3, &TForm4::CheckBox3Click}, {CheckBox4, &TForm4::CheckBox4Click},
        {CheckBox5, &TForm4::CheckBox5Click}, {CheckBox6, &TForm4::CheckBox6Click},
        {CheckBox7, &TForm4::CheckBox7Click}, {CheckBox8, &TForm4::CheckBox8Click},
        {CheckBox9, &TForm4::CheckBox9Click}};
    for (const auto& [box, handler] : boxes) connect(box, &QCheckBox::toggled, this, handler);
    onChecked(RadioButton1, this, &TForm4::RadioButton1Click);
    onChecked(RadioButton2, this, &TForm4::RadioButton2Click);
    onChecked(RadioButton3, this, &TForm4::RadioButton3Click);
    onChecked(RadioButton4, this, &TForm4::RadioButton4Click);
    onChecked(RadioButton5, this, &TForm4::RadioButton5Click);
    onChecked(RadioButton6, this, &TForm4::RadioButton6Click);
    onChecked(RadioButton7, this, &TForm4::RadioButton7Click);
    onChecked(RadioButton8, this, &TForm4::RadioButton8Click);
    onChecked(RadioButton9, this, &TForm4::RadioButton9Click);
    onChecked(RadioButton10, this, &TForm4::RadioButton10Click);

    for (std::size_t v = 0; v < velkora::kScaledViews; ++v) {
        const auto view = static_cast<ScaledView>(v);
        const ScalesControls& c = scales_[v];
        auto apply = [this, view] { applyViewScales(view); };
        connect(c.scales, &QCheckBox::toggled, this, apply);
        connect(c.normalisation, &QComboBox::currentIndexChanged, this, apply);
        if (c.equalUnits) connect(c.equalUnits, &QCheckBox::toggled, this, apply);
    }

    onChecked(TrailAllRadio, this, &TForm4::trailChanged);
    onChecked(TrailLastRadio, this, &TForm4::trailChanged);
    connect(TrailSpinBox, &QSpinBox::valueChanged, this, &TForm4::trailChanged);

    using velkora::gui::PortraitTab;
    connect(&Form1.phasePortrait(), &PortraitTab::fatPortraitChanged, this,
            [this](bool fat) { fatPortraitChanged(RadioButton5, RadioButton6, fat); });
    connect(&Form1.pseudoPhasePortrait(), &PortraitTab::fatPortraitChanged, this,
            [this](bool fat) { fatPortraitChanged(RadioButton7, RadioButton8, fat); });
}

// ---- Reading and writing the settings

void TForm4::readEarlySettings() {
    if (!velkora::SettingsFile::exists()) return;
    try {
        const velkora::EarlySettings early = velkora::readEarlySettings(velkora::SettingsFile());
        Form1.languageName() = early.language;
        OptionsState encoding;
        encoding.oldTextEncoding = early.oldTextEncoding;
        showSetting(encoding, OptionsItem::OldTextEncoding);
    } catch (const std::exception&) {
        // razm reports a file that cannot be read.
    }
}

void TForm4::razm() {
    if (!velkora::SettingsFile::exists()) {
        RadioButton3->setEnabled(false);
        RadioButton4->setEnabled(false);
        return;
    }
    const velkora::SettingsFile file;
    OptionsState s = state();
    try {
        velkora::readSettings(file, s, [&](OptionsItem item) { showSetting(s, item); });
    } catch (const velkora::SettingsError& e) {
        throw std::runtime_error("The settings file \"" +
                                 velkora::SettingsFile::path().toStdString() + "\": " + e.what());
    }
    Form1.phasePortrait().setFatPortrait(RadioButton6->isChecked());
}

void TForm4::storeSettings() const {
    // A file that is not text was reported at start-up and is kept as it is.
    if (!velkora::SettingsFile::exists() || !velkora::SettingsFile::holdsText()) return;
    try {
        velkora::SettingsFile file;
        velkora::writeSettings(file, state());
        file.save();
    } catch (const std::runtime_error&) {
        if (!russianShown_) throw;
        throw std::runtime_error("Не удалось сохранить настройки: файл «" +
                                 velkora::SettingsFile::path().toStdString() +
                                 "» недоступен для записи.");
    }
}

OptionsState TForm4::state() const {
    OptionsState s;
    s.language = Form1.languageName();
    s.managementWindow = CheckBox10->isChecked();
    s.hideToolbar = CheckBox3->isChecked();
    s.scheduleLegend = CheckBox2->isChecked();
    s.schedule3D = CheckBox1->isChecked();
    s.phaseLegend = CheckBox4->isChecked();
    s.pseudoPhaseLegend = CheckBox5->isChecked();
    s.scheduleProperties = CheckBox6->isChecked();
    s.showTime = CheckBox7->isChecked();
    s.scheduleLine = shownLineType(RadioButton1, RadioButton2);
    s.phaseLine = shownLineType(RadioButton5, RadioButton6);
    s.pseudoPhaseLine = shownLineType(RadioButton7, RadioButton8);
    s.fiveLine = shownLineType(RadioButton9, RadioButton10);
    s.phaseCompanion = CheckBox8->isChecked();
    s.pseudoPhaseCompanion = CheckBox9->isChecked();
    s.oldTextEncoding = oldTextEncoding();
    for (std::size_t v = 0; v < velkora::kScaledViews; ++v)
        s.scales[v] = viewScales(static_cast<ScaledView>(v));
    s.trail = trail();
    return s;
}

ViewScales TForm4::viewScales(ScaledView view) const {
    const ScalesControls& c = scales_[static_cast<std::size_t>(view)];
    ViewScales s;
    s.scales = c.scales->isChecked();
    s.normalisation = static_cast<velkora::Normalisation>(c.normalisation->currentIndex());
    s.equalUnits = c.equalUnits && c.equalUnits->isChecked();
    return s;
}

void TForm4::setViewScales(ScaledView view, const ViewScales& scales) {
    showViewScales(view, scales);
}

void TForm4::showViewScales(ScaledView view, const ViewScales& scales) {
    const ScalesControls& c = scales_[static_cast<std::size_t>(view)];
    c.scales->setChecked(scales.scales);
    c.normalisation->setCurrentIndex(static_cast<int>(scales.normalisation));
    if (c.equalUnits) c.equalUnits->setChecked(scales.equalUnits);
}

void TForm4::applyViewScales(ScaledView view) {
    Form1.scaledTab(view).setViewScales(viewScales(view));
    Q_EMIT viewScalesChanged(view);
}

void TForm4::showSetting(const OptionsState& s, OptionsItem item) {
    switch (item) {
        case OptionsItem::Language:
            Form1.languageName() = s.language;
            return;
        case OptionsItem::ManagementWindow:
            return CheckBox10->setChecked(s.managementWindow);
        case OptionsItem::HideToolbar:
            return CheckBox3->setChecked(s.hideToolbar);
        case OptionsItem::ScheduleLegend:
            return CheckBox2->setChecked(s.scheduleLegend);
        case OptionsItem::Schedule3D:
            return CheckBox1->setChecked(s.schedule3D);
        case OptionsItem::PhaseLegend:
            return CheckBox4->setChecked(s.phaseLegend);
        case OptionsItem::PseudoPhaseLegend:
            return CheckBox5->setChecked(s.pseudoPhaseLegend);
        case OptionsItem::ScheduleProperties:
            return CheckBox6->setChecked(s.scheduleProperties);
        case OptionsItem::ShowTime:
            return CheckBox7->setChecked(s.showTime);
        case OptionsItem::ScheduleLine:
            return showLineType(RadioButton1, RadioButton2, s.scheduleLine);
        case OptionsItem::PhaseLine:
            return showLineType(RadioButton5, RadioButton6, s.phaseLine);
        case OptionsItem::PseudoPhaseLine:
            return showLineType(RadioButton7, RadioButton8, s.pseudoPhaseLine);
        case OptionsItem::FiveLine:
            return showLineType(RadioButton9, RadioButton10, s.fiveLine);
        case OptionsItem::PhaseCompanion:
            return CheckBox8->setChecked(s.phaseCompanion);
        case OptionsItem::PseudoPhaseCompanion:
            return CheckBox9->setChecked(s.pseudoPhaseCompanion);
        case OptionsItem::OldTextEncoding:
            return OldTextEncodingBox->setCurrentIndex(
                OldTextEncodingBox->findData(static_cast<int>(s.oldTextEncoding)));
        case OptionsItem::ScheduleScales:
        case OptionsItem::PhaseScales:
        case OptionsItem::PseudoPhaseScales:
        case OptionsItem::FiveScales: {
            const auto view = static_cast<ScaledView>(
                static_cast<int>(item) - static_cast<int>(OptionsItem::ScheduleScales));
            return showViewScales(view, s.of(view));
        }
        case OptionsItem::Trail:
            return setTrail(s.trail);
    }
}

TextEncoding TForm4::oldTextEncoding() const {
    return static_cast<TextEncoding>(OldTextEncodingBox->currentData().toInt());
}

bool TForm4::managementWindowAtStart() const { return CheckBox10->isChecked(); }

void TForm4::setManagementWindowAtStart(bool open) { CheckBox10->setChecked(open); }

void TForm4::setLanguageEnabled(bool enabled) { GroupBox3->setEnabled(enabled); }

// ---- Languages

void TForm4::landvibor(const std::string& lan) {
    const std::string path = velkora::languageFilePath(programFolder_.toStdString(), lan);
    if (path.empty()) return;
    // The file is read whole before any text changes.
    const std::vector<std::string> lines = velkora::readLanguageFile(path, lan);
    // The texts are this language's from here on, so that the radio button's handler, which
    // checking it runs, finds nothing to switch.
    russianShown_ = lan == "Rus";
    (lan == "Rus" ? RadioButton4 : RadioButton3)->setChecked(true);
    const velkora::InterfaceTexts texts(Form1.textsWindow(), this);
    try {
        velkora::applyLanguageLines(
            lines, [&texts](const velkora::TextTarget& target, const std::string& text) {
                texts.set(target, QString::fromStdString(text));
            });
    } catch (const velkora::LanguageFileError& e) {
        fitToTexts();
        throw velkora::LanguageFileError("\"" + path + "\": " + e.what());
    }
    texts.showUnlistedTexts(russianShown_, programFolder_);
    fitToTexts();
}

void TForm4::switchLanguage(const char* to) {
    std::string& language = Form1.languageName();
    // The stored language and the shown one differ when no language was stored, or when a
    // stored "Rus" was not applied (a settings value or Rus.ln missing at start): the interface
    // is English then, and "Russian" must still switch to Russian.
    const bool shown = (std::string_view(to) == "Rus") == russianShown_;
    if (shown && language == to) return;
    language = to;
    std::optional<std::runtime_error> notStored;
    if (velkora::SettingsFile::exists()) {
        try {
            velkora::SettingsFile file;
            velkora::writeLanguage(file, language);
            file.save();
        } catch (const std::runtime_error& e) {
            notStored = e;
        }
    }
    landvibor(language);
    if (notStored) throw *notStored;
}

void TForm4::fitToTexts() {
    // Sizes are known once the style has seen the controls; the nested groups keep the sizes
    // their old texts needed until told otherwise.
    ensurePolished();
    for (QLayout* nested : findChildren<QLayout*>()) nested->invalidate();
    for (QWidget* control : findChildren<QWidget*>()) control->updateGeometry();
    layout()->activate();
    setFixedSize(layout()->sizeHint().expandedTo(kDesignedSize));
}

// ---- Handlers

void TForm4::Button1Click() { accept(); }

int TForm4::trail() const { return TrailLastRadio->isChecked() ? TrailSpinBox->value() : 0; }

void TForm4::setTrail(int samples) {
    if (samples > 0) TrailSpinBox->setValue(samples);
    (samples > 0 ? TrailLastRadio : TrailAllRadio)->setChecked(true);
}

void TForm4::trailChanged() {
    TrailSpinBox->setEnabled(TrailLastRadio->isChecked());
    for (velkora::gui::PortraitTab* tab : {&Form1.phasePortrait(), &Form1.pseudoPhasePortrait()})
        tab->setTrail(trail());
}

void TForm4::CheckBox1Click(bool checked) { Form1.schedule().set3D(checked); }

void TForm4::CheckBox2Click(bool checked) { Form1.schedule().setLegendVisible(checked); }

void TForm4::CheckBox3Click(bool checked) {
    Form1.toolBar()->setVisible(!checked);
    Form1.FormResize();
}

void TForm4::CheckBox4Click(bool checked) { Form1.phasePortrait().setLegendVisible(checked); }

void TForm4::CheckBox5Click(bool checked) { Form1.pseudoPhasePortrait().setLegendVisible(checked); }

void TForm4::CheckBox6Click(bool checked) {
    Form1.fiveSchedules().setChartsLeft(checked ? kChartsLeftWithLabels : kChartsLeftCovering);
    Form1.FormResize();
}

void TForm4::CheckBox7Click(bool checked) { Form1.fiveSchedules().setTimeShown(checked); }

void TForm4::CheckBox8Click(bool checked) {
    Form1.phasePortrait().setCompanionShown(checked);
    Form1.FormResize();
}

void TForm4::CheckBox9Click(bool checked) {
    Form1.pseudoPhasePortrait().setCompanionShown(checked);
    Form1.FormResize();
}

void TForm4::RadioButton1Click() { Form1.schedule().setLineWidth(1); }
void TForm4::RadioButton2Click() { Form1.schedule().setLineWidth(2); }
void TForm4::RadioButton3Click() { switchLanguage("Eng"); }
void TForm4::RadioButton4Click() { switchLanguage("Rus"); }
void TForm4::RadioButton5Click() { Form1.phasePortrait().setFatPortrait(false); }
void TForm4::RadioButton6Click() { Form1.phasePortrait().setFatPortrait(true); }
void TForm4::RadioButton7Click() { Form1.pseudoPhasePortrait().setFatPortrait(false); }
void TForm4::RadioButton8Click() { Form1.pseudoPhasePortrait().setFatPortrait(true); }
void TForm4::RadioButton9Click() { Form1.fiveSchedules().setLineWidth(1); }
void TForm4::RadioButton10Click() { Form1.fiveSchedules().setLineWidth(2); }

void TForm4::fatPortraitChanged(QRadioButton* thin, QRadioButton* fat, bool isFat) {
    (isFat ? fat : thin)->setChecked(true);
}
