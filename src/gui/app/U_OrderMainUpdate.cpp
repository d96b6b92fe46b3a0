// The main window's update step at start-up (update/SelfUpdate.h): the check, the updater's
// download and the hand-off; this file shows the boxes.

#include "app/U_OrderMain.h"

#include "platform/MessageSink.h"
#include "update/SelfUpdate.h"
#include "update/UpdateTexts.h"

// True when start-up handed over to the updater: the program then ends without connecting and
// without a message.
bool TfmOrderMain::CheckForUpdate() {
    const update::UpdateStepResult result = update::runUpdateStep(MainConfig);
    if (result.downloadFailure)
        m_messages.error(update::texts::downloadFailed.toString());
    if (result.step == update::UpdateStep::UpdaterMissing)
        m_messages.warning(update::texts::updaterMissing.toString());
    return result.step == update::UpdateStep::HandedOff;
}
