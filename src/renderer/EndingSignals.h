// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace vyuneta {

// SIGINT (Ctrl+C), SIGTERM and SIGHUP end a render as they would without a handler, by the
// signal itself (a shell reports 128 + its number), after the temporary file of a picture
// being put in place is removed: a large picture's temporary takes up to half a gigabyte. A
// signal that the process inherits as ignored (nohup, a background job) stays ignored.
void removeTemporariesOnEndingSignals();

} // namespace vyuneta
