// The tool bar and menu images, drawn with QPainter (32 x 32, and 64 x 64 for dense screens).
#pragma once

#include <QIcon>

namespace velkora {

enum class ToolIcon {
    OpenDataBase,
    OpenProject,
    SaveProject,
    SaveProjectAs,
    SavePicture,
    Print,
    Exit,
    Undo,
    Redo,
    Options,
    ManagementWindow,
    Help,
    About,
    Scales,
};

QIcon toolIcon(ToolIcon which);

}  // namespace velkora
