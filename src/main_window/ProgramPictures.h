#pragma once
// The program's own pictures, drawn at start: the folder image of the folder buttons and
// its cursor, the brand mark of the top strip, the paint-can art of the background panel
// and the window icon.
#include <QCursor>
#include <QIcon>
#include <QImage>

namespace program_pictures {

// Each picture is drawn at `ratio` device pixels a logical pixel (the screen's device pixel
// ratio), with that ratio set on the image, so it shows at its logical size at full resolution.
QImage FolderImage(qreal ratio = 1);        // 22 x 21, shown by the folder buttons
QCursor FolderCursor();                     // shown over the folder buttons
QImage BrandMark(qreal ratio = 1);          // 70 x 31, top strip (Picture3)
QImage PaintCan(int edge, qreal ratio = 1);  // edge x edge, background art (Image1, 90) and icon sizes
QIcon WindowIcon();

}  // namespace program_pictures
