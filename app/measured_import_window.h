// The import window of a measured text: the choices of reading it and their live preview (the
// panel the converter shows too), "Import", "Cancel" and "Reset". The choices that hold for
// every file are remembered in the settings file for the next import.
#pragma once

#include <QDialog>

#include "app/measured_choices_panel.h"
#include "data/measured_text.h"
#include "data/text_file.h"

class QPushButton;

namespace velkora {
class GridModel;
}

namespace velkora::gui {

class MeasuredImportWindow : public QDialog {
    Q_OBJECT
  public:
    // Reads the head of the file at path (throws LoadError when it cannot be read). russian:
    // the window speaks Russian.
    MeasuredImportWindow(const QString& path, const TextDecoding& decoding, bool russian,
                         QWidget* parent = nullptr);

    // The choices shown, as "Import" reads the file with them.
    const MeasuredOptions& options() const { return panel_->options(); }
    // The preview's table, for tests and for a look before importing.
    const GridModel& preview() const { return panel_->preview(); }

    // Back to what the file's head suggests, the remembered choices forgotten.
    void reset();

    static constexpr int kPreviewRows = MeasuredChoicesPanel::kPreviewRows;

  private:
    void remember() const;
    MeasuredOptions recalled(MeasuredOptions options) const;

    MeasuredChoicesPanel* panel_ = nullptr;
    QPushButton* import_ = nullptr;
};

}  // namespace velkora::gui
