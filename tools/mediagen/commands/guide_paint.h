// Painting of the guide's pictures (charts and diagrams), worked examples
// and tip cards from their source blocks. Each returns 0 when the picture
// was written, or prints what is wrong ("file:line: ...") and returns 1:
// a figure that cannot be computed, or text that does not fit its box.
#pragma once

#include "guide_source.h"

#include <QString>

namespace guide {

int paintPicture(const SourceBlock& block, const QString& path);
int paintExample(const SourceBlock& block, const QString& path);
int paintTip(const SourceBlock& block, const QString& path);

} // namespace guide
