// Painting one picture of the demonstration from its source block.
#pragma once

#include "canvas.h"
#include "figures.h"
#include "sampler_source.h"

#include <QSize>

namespace mediagen {

inline constexpr QSize kSamplerPictureSize{313, 193};

// Every kind of picture the source may ask for.
QStringList samplerPictureKinds();

// Paints PICTURE on C (of kSamplerPictureSize). Problems (an unknown kind or
// key, a figure that cannot be worked out, text that does not fit, totals
// that do not add up as shown) are recorded on the canvas.
void paintSamplerPicture(Canvas& c, const PictureSource& picture, const Figures& figures);

} // namespace mediagen
