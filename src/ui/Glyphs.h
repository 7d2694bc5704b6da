#pragma once

#include <QIcon>

// The button pictures, drawn here rather than shipped as files.
enum class TGlyph {
    EnvelopeArrowDown, // an envelope with a green downward arrow
    NoEntry,           // a circular green sign with a dark bar
    EnvelopeTray,      // an envelope in a tray with a small red seal
    RedCross,          // a red disc with a cross
    Clipboard,         // a clipboard with a pen
    Printer,
    Magnifier,
    CheckMark,   // a green check mark
    CancelCross, // a red cross
};

QIcon GlyphIcon(TGlyph glyph, int size = 32);
