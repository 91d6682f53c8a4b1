// The marks on the library's own OK and Cancel faces, drawn as pixel grids so
// they stay sharp: a green check mark and a red cross.
#pragma once

#include <QImage>

// What the library draws on a face it makes itself.
enum class FaceMark { None, Check, Cross };

// The mark enlarged `scale` times (each grid cell becomes scale x scale
// pixels), transparent around it; a null image for FaceMark::None.
QImage MarkImage(FaceMark mark, int scale);
