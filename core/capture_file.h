#pragma once

#include "capture_stream.h"
#include "kiss_reader.h"
#include "load_listener.h"
#include "store.h"

namespace orvinel {

// Reads the whole file named by store.CurrentFile as the given kind, or, for
// CaptureKind::Unknown, as the kind its content shows (the rule the export
// tool reads by), and decodes it.
ReadResult ReadCaptureFile(Store& store, LoadListener& listener, CaptureKind kind);

}  // namespace orvinel
