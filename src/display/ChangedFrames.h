#pragma once
// Sends frames that follow each other (a display server's, several a second) with as few port writes
// as it can: it remembers what the display holds and sends only the runs of bytes that differ
// (ChangedRuns.h), each in one burst (LcdBurst.h). The window's "Bild >LCD" keeps its own exact
// sequence (picture/FrameTransfer.h); this is for senders that own the display while they run.
//
// What it remembers is only true while nothing else writes the display RAM: after the start-up (which
// clears it), a clear, text or a frame of another sender, or a display that lost power, call Forget.
// Until it knows the display (at first, and after Forget) it sends the whole frame, from (0, 0). The
// controller is expected as the start-up leaves it: basic instruction set, horizontal addressing.

#include "display/LcdFrame.h"

class ChangedFrameSender {
public:
    // Sends what `frame` changes on the display, and returns the port writes that took: none for the
    // frame the display already holds, 8 097 for a whole one. Leaves the controller's address after the
    // last byte it sent. When a port write fails (it throws), what the display holds is unknown again.
    int Send(const LcdFrame& frame);

    // Forgets what the display holds: the next frame is sent whole.
    void Forget() { known_ = false; }

    // Whether it knows what the display holds: false at first, after Forget and after a failed write.
    bool Knows() const { return known_; }

private:
    LcdFrame shown_{};
    bool known_ = false;
};
