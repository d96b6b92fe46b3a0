/*
 * Asks the client library's dispatcher to shut down with the given timeout, then releases the
 * dispatcher and the status it reported into.
 */
#include "db/ClientShutdown.h"

#include <firebird/Interface.h>
#include <ibase.h>

namespace db {

void shutDownClientLibrary(unsigned timeoutMs) {
    Firebird::IMaster* master = Firebird::fb_get_master_interface();
    Firebird::CheckStatusWrapper status(master->getStatus());
    Firebird::IProvider* dispatcher = master->getDispatcher();
    dispatcher->shutdown(&status, timeoutMs, fb_shutrsn_exit_called);
    dispatcher->release();
    status.dispose();
}

} // namespace db
