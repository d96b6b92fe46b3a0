#pragma once

namespace db {

// Stops the database client library's own threads before the program ends. Left running, they
// race the library's unloading at exit and can crash an otherwise clean end. Waits at most
// timeoutMs; call it only when no connection is stranded in a stalled network (see Worker).
void shutDownClientLibrary(unsigned timeoutMs);

} // namespace db
