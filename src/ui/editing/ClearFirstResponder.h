#pragma once

namespace fw {

// Ends in-place text editing anywhere in the active window: the widget that
// holds its keyboard focus loses it (an open in-place editor then closes and
// its block leaves editing). Does nothing without an active window.
void clearFirstResponder();

// Posts clearFirstResponder to the event queue, to run one turn later (after
// anything posted before it, such as a canvas write-back).
void postClearFirstResponder();

} // namespace fw
