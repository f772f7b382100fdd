// The main window's project actions: "Save project", "Save project as", "Open project" and the
// rebuild that replays a project's constructions through the tabs, as a user would.
#include <QAction>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

#include "app/application.h"
#include "app/main_window.h"
#include "app/options_window.h"
#include "data/grid_model.h"
#include "project/project_file.h"
#include "project/rebuild_plan.h"
#include "views/column_reader.h"
#include "views/data_base_tab.h"
#include "views/locale_format.h"
#include "views/portrait_tab.h"
#include "views/schedule_tab.h"

using velkora::gui::PortraitTab;
using velkora::gui::ScheduleTab;

namespace {

std::string localPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

// What the lossy warning says of the cell, in Russian; the English text comes with the cell.
QString russianLossyText(const velkora::LossyCell& lossy, const velkora::DataTable& table) {
    const QString column = QString::number(lossy.column + 1);
    const QString header = QString::fromStdString(std::string(table.cell(lossy.column, 0)));
    const QString cell = QStringLiteral("ячейка в строке %1 столбца %2 («%3»)")
                             .arg(lossy.row + 1)
                             .arg(column, header);
    const QString joins = QStringLiteral(
        ", поэтому его ячейки присоединятся к предыдущему "
        "столбцу, а следующие столбцы сдвинутся на один влево");
    switch (lossy.kind) {
        case velkora::LossyKind::EmptyHeader:
            return QStringLiteral("заголовок столбца %1 пуст").arg(column) + joins;
        case velkora::LossyKind::NumericHeader:
            return QStringLiteral("заголовок столбца %1 («%2») читается как число")
                       .arg(column, header) +
                   joins;
        case velkora::LossyKind::EmptyCell:
            return cell + QStringLiteral(
                              " пуста, поэтому значения под ней сдвинутся вверх, а "
                              "столбец станет короче");
        case velkora::LossyKind::NotANumber:
            return cell + QStringLiteral(
                              " — не число («%1»), поэтому с неё начнётся новый столбец, а "
                              "следующие столбцы сдвинутся на один вправо")
                              .arg(QString::fromStdString(
                                  std::string(table.cell(lossy.column, lossy.row))));
        case velkora::LossyKind::LineBreak:
            return cell + QStringLiteral(" содержит перевод строки, он будет сохранён как пробел");
    }
    return QString::fromStdString(lossy.message);
}

}  // namespace

void TForm1::connectProjectActions() {
    connect(SaveProjectAction, &QAction::triggered, this, &TForm1::SaveProjectActionExecute);
    connect(SaveProjectasAction, &QAction::triggered, this, &TForm1::SaveProjectasActionExecute);
    connect(OpenProjectAction, &QAction::triggered, this, &TForm1::OpenProjectActionExecute);
    // A construction makes "Save project" available, "Clear" takes it away.
    connect(schedule_, &ScheduleTab::saveProjectAvailable, SaveProjectAction, &QAction::setEnabled);
    for (PortraitTab* portrait : {phase_, pseudo_})
        connect(portrait, &PortraitTab::saveProjectAvailable, SaveProjectAction,
                &QAction::setEnabled);
    // An existing file is replaced without a question, as saving a project always does.
    SaveDialog2->setOption(QFileDialog::DontConfirmOverwrite);
}

// ---- Saving

void TForm1::SaveProjectActionExecute() {
    // A save that is cancelled or fails leaves "Save project" available: nothing was saved.
    const bool saved = session.projectFileName.empty()
                           ? saveProjectAs()
                           : saveProject(QFile::decodeName(session.projectFileName.c_str()));
    if (saved) SaveProjectAction->setEnabled(false);
}

void TForm1::SaveProjectasActionExecute() { saveProjectAs(); }

bool TForm1::saveProjectAs() {
    if (!SaveProjectasAction->isEnabled() || !runFileDialog(SaveDialog2)) return false;
    const QStringList files = SaveDialog2->selectedFiles();
    return !files.isEmpty() && saveProject(files.first());
}

bool TForm1::saveProject(const QString& path) {
    velkora::ProjectExtras extras;
    if (pseudo_->record().built) extras.pseudoDelay = pseudo_->delayRecord();
    extras.trail = Form4->trail();
    recordScales(extras);
    if (databaseSource_) extras.databaseSource = velkora::sql::recordText(*databaseSource_);
    const velkora::GridModel& grid = dataBase_->grid();
    std::vector<bool> textColumns(session.dbColCount);
    for (std::size_t c = 0; c < textColumns.size(); ++c)
        textColumns[c] = grid.columnInfo(c).kind == velkora::ColumnKind::Text;
    const velkora::ProjectText text = velkora::writeProject(
        {table(), session.dbColCount, session.dbRowCount, session.projectRecord, phase_->record(),
         pseudo_->record(),
         velkora::projectNotes(grid.timeBase(), grid.columns(), session.dbColCount,
                               grid.shownDates() ? grid.shownTimeColumn() : std::nullopt),
         std::move(textColumns), grid.keepsGaps()},
        velkora::numberFormatFromLocale(), extras);
    if (text.lossy && !confirmLossySave(path, *text.lossy)) return false;
    velkora::writeProjectFile(localPath(path), text.content);
    session.projectFileName = localPath(path);
    return true;
}

// How the Schedule and the portraits are drawn, so that the project rebuilds the same pictures:
// a portrait keeps the normalisation it was built with.
void TForm1::recordScales(velkora::ProjectExtras& extras) const {
    for (std::size_t v = 0; v < velkora::kProjectViews; ++v)
        extras.scales[v] = Form4->viewScales(static_cast<velkora::ScaledView>(v));
    const std::pair<velkora::ProjectView, const PortraitTab*> portraits[] = {
        {velkora::ProjectView::Phase, phase_}, {velkora::ProjectView::PseudoPhase, pseudo_}};
    for (const auto& [view, tab] : portraits)
        if (tab->record().built)
            extras.scales[static_cast<std::size_t>(view)].normalisation = tab->drawnNormalisation();
}

bool TForm1::confirmLossySave(const QString& path, const velkora::LossyCell& lossy) {
    // In the language of the interface, as the box's Cancel button is.
    const bool russian = Form4->russianShown();
    const QString text =
        russian ? QStringLiteral(
                      "Таблица не прочитается из «%1» такой же: %2.\n\n"
                      "Всё равно сохранить проект?")
                      .arg(QFileInfo(path).fileName(), russianLossyText(lossy, table()))
                : QStringLiteral(
                      "The table will not read back the same from \"%1\": %2.\n\n"
                      "Save the project anyway?")
                      .arg(QFileInfo(path).fileName(), QString::fromStdString(lossy.message));
    QMessageBox box(QMessageBox::Warning, velkora::programTitle(), text, QMessageBox::NoButton,
                    this);
    box.setObjectName(QStringLiteral("LossyTableWarning"));
    box.setTextFormat(Qt::PlainText);
    QPushButton* save = box.addButton(
        russian ? QStringLiteral("Всё равно сохранить") : QStringLiteral("Save anyway"),
        QMessageBox::AcceptRole);
    box.setDefaultButton(box.addButton(QMessageBox::Cancel));
    box.exec();
    return box.clickedButton() == save;
}

// ---- Opening

void TForm1::OpenProjectActionExecute() {
    if (!runFileDialog(OpenDialog2)) return;
    const QStringList files = OpenDialog2->selectedFiles();
    if (files.isEmpty()) return;
    openProject(files.first());
    rememberOpened(files.first(), velkora::FileKind::Project);
}

void TForm1::openProject(const QString& path) {
    // Read and checked whole, beside the window, before anything changes.
    const velkora::TextDecoding decoding = textDecoding();
    openReadProject(path,
                    readBeside<velkora::ProjectFile>([&] { return readProject(path, decoding); }));
}

velkora::ProjectFile TForm1::readProject(const QString& path,
                                         const velkora::TextDecoding& decoding) {
    return velkora::loadProject(localPath(path), velkora::numberFormatFromLocale(), decoding);
}

void TForm1::openReadProject(const QString& path, velkora::ProjectFile project) {
    velkora::RebuildPlan plan = velkora::rebuildPlan(project.slots);
    const std::vector<std::string> leftOut =
        velkora::leaveOutMissingColumns(plan, project.data.table.columnCount());

    abortAnimations();
    RedoAction->setEnabled(false);
    ClearC2C3();
    ClearAction->trigger();  // the layers and their record; nothing while there is no layer
    session.dbOpened = true;
    installDataBase(std::move(project.data));
    pseudo_->setDelay(project.extras.pseudoDelay);
    Form4->setTrail(project.extras.trail);
    for (std::size_t v = 0; v < velkora::kProjectViews; ++v)
        Form4->setViewScales(static_cast<velkora::ScaledView>(v), project.extras.scales[v]);
    rememberDatabaseSource(velkora::sql::readRecordText(project.extras.databaseSource));
    OpenProjPostr(plan);

    session.projectFileName = localPath(path);
    showFileInCaption(path);
    offerConstructs();  // the Schedule's only while a layer is free
    SaveProjectasAction->setEnabled(true);
    SaveProjectAction->setEnabled(false);
    reportLeftOut(leftOut);
}

void TForm1::reportLeftOut(const std::vector<std::string>& messages) {
    leftOutReport_.clear();  // one waiting from an earlier project is not this one's
    if (messages.empty()) return;
    std::string text;
    for (const std::string& message : messages) text += (text.empty() ? "" : "\n") + message;
    if (isVisible())
        columns_->report(text);
    else
        leftOutReport_ = text;
}

void TForm1::OpenProjPostr(const velkora::RebuildPlan& plan) {
    ZapolnenieComboboxov();
    // Every construction is drawn at once and has finished before the next one starts. The
    // Construct buttons are pressed as a user presses them, so they must be available, also
    // when the project is the first thing opened.
    schedule_->setAnimated(false);
    phase_->setAnimated(false);
    pseudo_->setAnimated(false);
    offerConstructs();

    for (const velkora::ScheduleReplay& group : plan.schedule) {
        schedule_->setChoice(velkora::replayed(schedule_->choice(), group));
        schedule_->construct();
    }
    for (const auto& [portrait, replay] :
         {std::pair{phase_, plan.phase}, std::pair{pseudo_, plan.pseudo}}) {
        if (!replay) {
            selectUnbuiltPortrait(*portrait);
            continue;
        }
        portrait->setChoice(velkora::replayed(portrait->choice(), *replay));
        portrait->construct();
    }
}

void TForm1::selectUnbuiltPortrait(PortraitTab& portrait) {
    velkora::PortraitChoice choice = portrait.choice();
    // The second column where there is one; a table of one column keeps its only one.
    if (table().columnCount() <= velkora::kUnbuiltPortraitColumn) return;
    choice.columnX = choice.columnY = velkora::kUnbuiltPortraitColumn;
    portrait.setChoice(choice);
}
