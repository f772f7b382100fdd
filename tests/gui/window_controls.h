// Every designed control of the main window, found by its designed name, for the GUI tests.
#pragma once

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolBar>

#include "app/main_window.h"
#include "gui_test_support.h"
#include "views/controls.h"
#include "views/data_base_tab.h"
#include "views/five_schedules_tab.h"
#include "views/portrait_tab.h"
#include "views/qcustomplot_include.h"
#include "views/schedule_tab.h"

namespace velkora::test {

struct WindowControls {
    explicit WindowControls(TForm1& window) : form(window) {}
    TForm1& form;
    QAction* AbortAction = findNamed<QAction>(form, "AbortAction");
    QAction* AboutAction = findNamed<QAction>(form, "AboutAction");
    QAction* ClearAction = findNamed<QAction>(form, "ClearAction");
    QAction* Converter1 = findNamed<QAction>(form, "Converter1");
    QAction* ExitAction = findNamed<QAction>(form, "ExitAction");
    QAction* Graphmaking1 = findNamed<QAction>(form, "Graphmaking1");
    QAction* HelpAction = findNamed<QAction>(form, "HelpAction");
    QAction* OpenAction = findNamed<QAction>(form, "OpenAction");
    QAction* OpenProjectAction = findNamed<QAction>(form, "OpenProjectAction");
    QAction* OptionsAction = findNamed<QAction>(form, "OptionsAction");
    QAction* PrintAction = findNamed<QAction>(form, "PrintAction");
    QAction* RedoAction = findNamed<QAction>(form, "RedoAction");
    QAction* SSAction = findNamed<QAction>(form, "SSAction");
    QAction* Save1 = findNamed<QAction>(form, "Save1");
    QAction* SaveProjectAction = findNamed<QAction>(form, "SaveProjectAction");
    QAction* SaveProjectasAction = findNamed<QAction>(form, "SaveProjectasAction");
    QAction* SaveToBitmapAction = findNamed<QAction>(form, "SaveToBitmapAction");
    QAction* UndoAction = findNamed<QAction>(form, "UndoAction");
    QAction* mwaction = findNamed<QAction>(form, "mwaction");
    QCheckBox* CheckBox1 = findNamed<QCheckBox>(form, "CheckBox1");
    QCheckBox* CheckBox2 = findNamed<QCheckBox>(form, "CheckBox2");
    QCheckBox* CheckBox3 = findNamed<QCheckBox>(form, "CheckBox3");
    QCheckBox* CheckBox4 = findNamed<QCheckBox>(form, "CheckBox4");
    QCheckBox* CheckBox5 = findNamed<QCheckBox>(form, "CheckBox5");
    QCheckBox* CheckBox6 = findNamed<QCheckBox>(form, "CheckBox6");
    QCheckBox* CheckBox7 = findNamed<QCheckBox>(form, "CheckBox7");
    QCheckBox* CheckBox8 = findNamed<QCheckBox>(form, "CheckBox8");
    QCheckBox* CheckBox9 = findNamed<QCheckBox>(form, "CheckBox9");
    QCheckBox* CheckBox10 = findNamed<QCheckBox>(form, "CheckBox10");
    QComboBox* ComboBox1 = findNamed<QComboBox>(form, "ComboBox1");
    QComboBox* ComboBox2 = findNamed<QComboBox>(form, "ComboBox2");
    QComboBox* ComboBox3 = findNamed<QComboBox>(form, "ComboBox3");
    QComboBox* ComboBox4 = findNamed<QComboBox>(form, "ComboBox4");
    QComboBox* ComboBox5 = findNamed<QComboBox>(form, "ComboBox5");
    QComboBox* ComboBox6 = findNamed<QComboBox>(form, "ComboBox6");
    QComboBox* ComboBox7 = findNamed<QComboBox>(form, "ComboBox7");
    QComboBox* ComboBox8 = findNamed<QComboBox>(form, "ComboBox8");
    QComboBox* ComboBox9 = findNamed<QComboBox>(form, "ComboBox9");
    QCustomPlot* Chart1 = findNamed<QCustomPlot>(form, "Chart1");
    QCustomPlot* Chart2 = findNamed<QCustomPlot>(form, "Chart2");
    QCustomPlot* Chart3 = findNamed<QCustomPlot>(form, "Chart3");
    QCustomPlot* Chart4 = findNamed<QCustomPlot>(form, "Chart4");
    QCustomPlot* Chart5 = findNamed<QCustomPlot>(form, "Chart5");
    QCustomPlot* Chart6 = findNamed<QCustomPlot>(form, "Chart6");
    QCustomPlot* Chart7 = findNamed<QCustomPlot>(form, "Chart7");
    QCustomPlot* Chart8 = findNamed<QCustomPlot>(form, "Chart8");
    QCustomPlot* Chart9 = findNamed<QCustomPlot>(form, "Chart9");
    QCustomPlot* Chart10 = findNamed<QCustomPlot>(form, "Chart10");
    QFileDialog* OpenDialog1 = findNamed<QFileDialog>(form, "OpenDialog1");
    QFileDialog* OpenDialog2 = findNamed<QFileDialog>(form, "OpenDialog2");
    QFileDialog* SaveDialog1 = findNamed<QFileDialog>(form, "SaveDialog1");
    QFileDialog* SaveDialog2 = findNamed<QFileDialog>(form, "SaveDialog2");
    QGroupBox* GroupBox1 = findNamed<QGroupBox>(form, "GroupBox1");
    QGroupBox* GroupBox2 = findNamed<QGroupBox>(form, "GroupBox2");
    QGroupBox* GroupBox3 = findNamed<QGroupBox>(form, "GroupBox3");
    QGroupBox* GroupBox4 = findNamed<QGroupBox>(form, "GroupBox4");
    QGroupBox* GroupBox5 = findNamed<QGroupBox>(form, "GroupBox5");
    QGroupBox* GroupBox6 = findNamed<QGroupBox>(form, "GroupBox6");
    QGroupBox* GroupBox7 = findNamed<QGroupBox>(form, "GroupBox7");
    QGroupBox* GroupBox8 = findNamed<QGroupBox>(form, "GroupBox8");
    QGroupBox* GroupBox10 = findNamed<QGroupBox>(form, "GroupBox10");
    QGroupBox* GroupBox11 = findNamed<QGroupBox>(form, "GroupBox11");
    QLabel* Label1 = findNamed<QLabel>(form, "Label1");
    QLabel* Label2 = findNamed<QLabel>(form, "Label2");
    QLabel* Label3 = findNamed<QLabel>(form, "Label3");
    QLabel* Label4 = findNamed<QLabel>(form, "Label4");
    QLabel* Label5 = findNamed<QLabel>(form, "Label5");
    QLabel* Label6 = findNamed<QLabel>(form, "Label6");
    QLabel* Label7 = findNamed<QLabel>(form, "Label7");
    QLabel* Label8 = findNamed<QLabel>(form, "Label8");
    QLabel* Label9 = findNamed<QLabel>(form, "Label9");
    QLabel* Label10 = findNamed<QLabel>(form, "Label10");
    QLabel* Label11 = findNamed<QLabel>(form, "Label11");
    QLabel* Label12 = findNamed<QLabel>(form, "Label12");
    QLabel* Label13 = findNamed<QLabel>(form, "Label13");
    QLabel* Label14 = findNamed<QLabel>(form, "Label14");
    QLabel* Label15 = findNamed<QLabel>(form, "Label15");
    QLabel* Label16 = findNamed<QLabel>(form, "Label16");
    QLabel* Label17 = findNamed<QLabel>(form, "Label17");
    QLabel* Label18 = findNamed<QLabel>(form, "Label18");
    QLabel* Label19 = findNamed<QLabel>(form, "Label19");
    QLabel* Label20 = findNamed<QLabel>(form, "Label20");
    QLabel* Label21 = findNamed<QLabel>(form, "Label21");
    QLabel* Label22 = findNamed<QLabel>(form, "Label22");
    QLabel* Label23 = findNamed<QLabel>(form, "Label23");
    QLabel* Label24 = findNamed<QLabel>(form, "Label24");
    QLabel* Label25 = findNamed<QLabel>(form, "Label25");
    QLabel* Label26 = findNamed<QLabel>(form, "Label26");
    QLabel* Label27 = findNamed<QLabel>(form, "Label27");
    QLabel* Label28 = findNamed<QLabel>(form, "Label28");
    QLabel* Label29 = findNamed<QLabel>(form, "Label29");
    QLabel* Label30 = findNamed<QLabel>(form, "Label30");
    QLabel* Label31 = findNamed<QLabel>(form, "Label31");
    QLabel* Label32 = findNamed<QLabel>(form, "Label32");
    QLabel* Label33 = findNamed<QLabel>(form, "Label33");
    QLabel* Label34 = findNamed<QLabel>(form, "Label34");
    QLabel* Label35 = findNamed<QLabel>(form, "Label35");
    QMenu* Edit7 = findNamed<QMenu>(form, "Edit7");
    QMenu* File1 = findNamed<QMenu>(form, "File1");
    QMenu* Help2 = findNamed<QMenu>(form, "Help2");
    QMenu* PopupMenu1 = findNamed<QMenu>(form, "PopupMenu1");
    QMenu* Servise1 = findNamed<QMenu>(form, "Servise1");
    QMenu* ools1 = findNamed<QMenu>(form, "ools1");
    QProgressBar* ProgressBar1 = findNamed<QProgressBar>(form, "ProgressBar1");
    QProgressBar* ProgressBar2 = findNamed<QProgressBar>(form, "ProgressBar2");
    QProgressBar* ProgressBar3 = findNamed<QProgressBar>(form, "ProgressBar3");
    QProgressBar* ProgressBar4 = findNamed<QProgressBar>(form, "ProgressBar4");
    QPushButton* BClear = findNamed<QPushButton>(form, "BClear");
    QPushButton* BStartStop = findNamed<QPushButton>(form, "BStartStop");
    QPushButton* Button1 = findNamed<QPushButton>(form, "Button1");
    QPushButton* Button2 = findNamed<QPushButton>(form, "Button2");
    QPushButton* Button3 = findNamed<QPushButton>(form, "Button3");
    QPushButton* Button4 = findNamed<QPushButton>(form, "Button4");
    QPushButton* Button5 = findNamed<QPushButton>(form, "Button5");
    QPushButton* Button6 = findNamed<QPushButton>(form, "Button6");
    QPushButton* Button7 = findNamed<QPushButton>(form, "Button7");
    QPushButton* Button8 = findNamed<QPushButton>(form, "Button8");
    QPushButton* Button9 = findNamed<QPushButton>(form, "Button9");
    QPushButton* Button10 = findNamed<QPushButton>(form, "Button10");
    QPushButton* Button11 = findNamed<QPushButton>(form, "Button11");
    QPushButton* consGraph = findNamed<QPushButton>(form, "consGraph");
    QRadioButton* RadioButton1 = findNamed<QRadioButton>(form, "RadioButton1");
    QRadioButton* RadioButton2 = findNamed<QRadioButton>(form, "RadioButton2");
    QRadioButton* RadioButton3 = findNamed<QRadioButton>(form, "RadioButton3");
    QRadioButton* RadioButton4 = findNamed<QRadioButton>(form, "RadioButton4");
    QRadioButton* RadioButton5 = findNamed<QRadioButton>(form, "RadioButton5");
    QRadioButton* RadioButton6 = findNamed<QRadioButton>(form, "RadioButton6");
    QRadioButton* RadioButton7 = findNamed<QRadioButton>(form, "RadioButton7");
    QRadioButton* RadioButton8 = findNamed<QRadioButton>(form, "RadioButton8");
    QRadioButton* RadioButton9 = findNamed<QRadioButton>(form, "RadioButton9");
    QRadioButton* RadioButton10 = findNamed<QRadioButton>(form, "RadioButton10");
    QSlider* TrackBar1 = findNamed<QSlider>(form, "TrackBar1");
    QSlider* TrackBar2 = findNamed<QSlider>(form, "TrackBar2");
    QSlider* TrackBar3 = findNamed<QSlider>(form, "TrackBar3");
    QSlider* TrackBar4 = findNamed<QSlider>(form, "TrackBar4");
    QTabWidget* PageControl1 = findNamed<QTabWidget>(form, "PageControl1");
    QTableView* StringGrid1 = findNamed<QTableView>(form, "StringGrid1");
    QTimer* Timer1 = findNamed<QTimer>(form, "Timer1");
    QTimer* Timer2 = findNamed<QTimer>(form, "Timer2");
    QTimer* Timer3 = findNamed<QTimer>(form, "Timer3");
    QTimer* Timer4 = findNamed<QTimer>(form, "Timer4");
    QTimer* Timer5 = findNamed<QTimer>(form, "Timer5");
    QToolBar* ToolBar1 = findNamed<QToolBar>(form, "ToolBar1");
    velkora::UpDown* UpDown1 = findNamed<velkora::UpDown>(form, "UpDown1");
    velkora::UpDown* UpDown2 = findNamed<velkora::UpDown>(form, "UpDown2");
    velkora::UpDown* UpDown3 = findNamed<velkora::UpDown>(form, "UpDown3");
    velkora::UpDown* UpDown4 = findNamed<velkora::UpDown>(form, "UpDown4");
    velkora::gui::DataBaseTab* TabSheet1 = findNamed<velkora::gui::DataBaseTab>(form, "TabSheet1");
    velkora::gui::FiveSchedulesTab* TabSheet5 =
        findNamed<velkora::gui::FiveSchedulesTab>(form, "TabSheet5");
    velkora::gui::PortraitTab* TabSheet3 = findNamed<velkora::gui::PortraitTab>(form, "TabSheet3");
    velkora::gui::PortraitTab* TabSheet4 = findNamed<velkora::gui::PortraitTab>(form, "TabSheet4");
    velkora::gui::ScheduleTab* TabSheet2 = findNamed<velkora::gui::ScheduleTab>(form, "TabSheet2");
};

}  // namespace velkora::test
