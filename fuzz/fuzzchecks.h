#pragma once

#include "fuzztarget.h"

// The decoders under fuzzing, one source file each.
FuzzTarget sessionFileTarget();
FuzzTarget sessionRewriterTarget();
FuzzTarget mapFileTarget();
FuzzTarget rawFilesTarget();
FuzzTarget framesTarget();
FuzzTarget firmwareFileTarget();
FuzzTarget updateFeedTarget();
FuzzTarget sessionAnalysisTarget();
