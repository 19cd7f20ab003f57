#pragma once

#include "fuzztarget.h"

// The decoders of outside input under fuzzing, one source file each.
FuzzTarget sessionFileTarget();
FuzzTarget sessionRewriterTarget();
FuzzTarget mapFileTarget();
FuzzTarget rawFilesTarget();
FuzzTarget framesTarget();
FuzzTarget firmwareFileTarget();
FuzzTarget updateFeedTarget();
FuzzTarget sessionAnalysisTarget();
FuzzTarget deviceFolderTarget();
FuzzTarget listingEntryTarget();
FuzzTarget csvExportTarget();
FuzzTarget mapPageJsonTarget();
FuzzTarget versionOrderTarget();
FuzzTarget autostartEntryTarget();
FuzzTarget mapParametersTarget();
