#pragma once
// The tests' loopback SMTP server as the mailing benchmarks start it: messages taken in whole and
// not parsed, so that the server's own work stays out of the figures. Header only: the benchmarks
// that include it link the tests' SMTP server.
#include "SmtpTestServer.h"

#include <cstdio>

namespace ombrix::bench {

// Starts `server`; false, the cause told on stderr, when it cannot run.
inline bool startRawSmtp(testsupport::SmtpTestServer &server)
{
    testsupport::SmtpTestServer::Options options;
    options.parse = false;
    QString error;
    if (server.start(options, &error))
        return true;
    std::fprintf(stderr, "SMTP server: %s\n", qPrintable(error));
    return false;
}

} // namespace ombrix::bench
