// The hypertext display control as assistive technology sees it: a
// document whose text is the topic shown (heading, then body), with each
// hotspot of the topic as a link child that can be pressed like a click.
#pragma once

#include <QString>

namespace platform {

class HypertextControl;

// Names a display control and exposes its topic and hotspots.
void setAccessibleHypertext(HypertextControl& control, const QString& name,
                            const QString& description);
// Tells assistive technology that the control shows another topic (its
// text and links changed).
void updateAccessibleHypertext(HypertextControl& control);

} // namespace platform
