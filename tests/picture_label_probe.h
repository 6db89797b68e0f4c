#pragma once

// What the tests ask a picture label that a person cannot see: whether its
// last repaint copied a ready picture or drew the text anew (the pixels are
// the same either way, by design).

#include "picture_label.h"

namespace ui {

class PictureLabelProbe
{
public:
    static bool showsPicture(const PictureLabel &label) { return label.m_showedPicture; }
};

}  // namespace ui
