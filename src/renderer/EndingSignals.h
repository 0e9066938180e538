// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace vyuneta {

// SIGINT (Ctrl+C), SIGTERM and SIGHUP end a render as they would without a handler, by the
// signal itself (a shell reports 128 + its number), after the temporary file of a picture
// being put in place is removed: a large picture's temporary takes up to half a gigabyte. A
// signal that the process inherits as ignored (nohup, a background job) stays ignored.
void removeTemporariesOnEndingSignals();

// Called before the run's last picture is put in place: once it is, those signals no longer end
// the run, which then ends as it would without them (status 0), the picture whole in its place.
void finalPictureFollows();

} // namespace vyuneta
