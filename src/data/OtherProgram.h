#pragma once

class DbConnection;

namespace OtherProgram {

// Takes a connection out of this program's own, for the tests that hold a set's file through it as
// another running program would: its write transactions are not this program's, and a message
// shown meanwhile waits for nothing of ours (DbConnection::AnyHoldsWrite leaves it out).
void StandIn(const DbConnection& connection);

}  // namespace OtherProgram
