#!/usr/bin/python3
"""A loopback SMTP server for the mail tests, on aiosmtpd.

It listens on 127.0.0.1 at a free port and prints "READY <port>" once it accepts connections.
Each accepted message is written to the folder: msg-NNNN.eml (the bytes received), the
attachments decoded (msg-NNNN-att-K.bin) and msg-NNNN.json (envelope, headers and body as
Python's email parser reads them), the JSON last. Each authentication is appended to auth.jsonl.

Modes: plain, implicit-tls (TLS from the first byte), starttls (STARTTLS required before MAIL),
starttls-offered (STARTTLS offered, but authentication and mail also taken in clear, as many servers
do), starttls-refused (STARTTLS offered, then answered "454 4.7.0 TLS not available"; mail taken in
clear), close-in-data (a bare server that drops the connection in the middle of the message text).

Each message is also read with the e-mail package's strict policy (email.policy.strict): the JSON's
"strict" says what a strict reader finds wrong in it, "" when nothing: a defect of the message, of a
part or of any header (every header of every part is read), a header that cannot be read at all, or
a line longer than 998 bytes.

With --require-auth the server takes no message before a login (its MAIL reply is "530 5.7.0
Authentication required"), as most submission servers do.

With --hold FILE the server holds each message, once it has all its text, until FILE is made anew
(it removes the file as the message comes; at most --hold-seconds), and only then accepts it; its
JSON says which came first ("held": "released" or "timeout"), so that a test can tell whether its
client went on answering while a message was held.
"""
import argparse
import asyncio
import email
import json
import os
import ssl
import sys
from email import policy

from aiosmtpd.smtp import SMTP, AuthResult


def uses_tls(server):
    """Whether the session runs over TLS (from the first byte, or after STARTTLS)."""
    return server.transport is not None and server.transport.get_extra_info("ssl_object") is not None


def write_json(path, data):
    tmp = path + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        json.dump(data, f, ensure_ascii=False)
    os.replace(tmp, path)


def strict_reading(content):
    """What a strict reader finds wrong in a message, "" when nothing."""
    long_lines = [n for n, line in enumerate(content.split(b"\r\n"), 1) if len(line) > 998]
    if long_lines:
        return "line %d longer than 998 bytes" % long_lines[0]
    try:
        msg = email.message_from_bytes(content, policy=policy.strict)
        problems = []
        said = lambda d: "%s %s" % (type(d).__name__, d)
        for part in msg.walk():
            problems += [said(d) for d in part.defects]
            for name, value in part.items():
                problems += ["%s: %s" % (name, said(d)) for d in value.defects]
            if part.get_content_disposition() == "attachment":
                part.get_filename()
        return "; ".join(problems)
    except Exception as e:  # a header that cannot be read at all
        return "%s: %s" % (type(e).__name__, e)


class Handler:
    def __init__(self, folder, rejected, parse, hold=None, hold_seconds=10.0):
        self.folder = folder
        self.rejected = set(rejected)
        self.parse = parse
        self.hold = hold
        self.hold_seconds = hold_seconds
        self.count = 0

    async def held(self):
        """Waits until the hold file is made anew, or the time is out; says which came first."""
        try:
            os.remove(self.hold)  # made before this message came: it does not count
        except FileNotFoundError:
            pass
        loop = asyncio.get_running_loop()
        end = loop.time() + self.hold_seconds
        while not os.path.exists(self.hold):
            if loop.time() >= end:
                return "timeout"
            await asyncio.sleep(0.01)
        return "released"

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address in self.rejected:
            return "550 5.1.1 Mailbox unavailable"
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        self.count += 1
        base = os.path.join(self.folder, "msg-%04d" % self.count)
        content = envelope.original_content or envelope.content
        info = {
            "mail_from": envelope.mail_from,
            "rcpt_tos": list(envelope.rcpt_tos),
            "tls": uses_tls(server),
            "authenticated": bool(session.authenticated),
            "size": len(content),
        }
        if self.hold:
            info["held"] = await self.held()
        if self.parse:
            with open(base + ".eml", "wb") as f:
                f.write(content)
            info["eml"] = base + ".eml"
            info["strict"] = strict_reading(content)
            try:
                msg = email.message_from_bytes(content, policy=policy.default)
                info["headers"] = {k: str(v) for k, v in msg.items()}
                info["subject"] = str(msg["Subject"] or "")
                info["from"] = str(msg["From"] or "")
                info["to"] = str(msg["To"] or "")
                info["from_display_name"] = msg["From"].addresses[0].display_name if msg["From"] else ""
                info["from_address"] = msg["From"].addresses[0].addr_spec if msg["From"] else ""
                body = msg.get_body(preferencelist=("plain",))
                # Lines as text: the message's CR LF line ends read as "\n".
                info["body"] = body.get_content().replace("\r\n", "\n") if body is not None else None
                info["body_charset"] = body.get_content_charset() if body is not None else None
                atts = []
                for k, part in enumerate(msg.iter_attachments()):
                    data = part.get_payload(decode=True) or b""
                    path = "%s-att-%d.bin" % (base, k)
                    with open(path, "wb") as f:
                        f.write(data)
                    atts.append({"name": part.get_filename(), "content_type": part.get_content_type(),
                                 "size": len(data), "file": path})
                info["attachments"] = atts
                info["defects"] = [str(d) for d in msg.defects]
                # Each header's own defects (a malformed date, an address that does not parse ...), and
                # the date as the parser reads it, with its offset from UTC.
                info["header_defects"] = {k: [str(d) for d in v.defects] for k, v in msg.items() if v.defects}
                date = msg["Date"]
                stamp = date.datetime if date is not None else None
                info["date"] = stamp.isoformat() if stamp is not None else None
                offset = stamp.utcoffset() if stamp is not None else None
                info["date_utc_offset"] = int(offset.total_seconds()) if offset is not None else None
            except Exception as e:  # a header the default policy cannot read either
                info["parse_error"] = "%s: %s" % (type(e).__name__, e)
        write_json(base + ".json", info)
        return "250 Message accepted for delivery"


class Authenticator:
    def __init__(self, folder, refuse):
        self.path = os.path.join(folder, "auth.jsonl")
        self.refuse = refuse

    def __call__(self, server, session, envelope, mechanism, auth_data):
        rec = {"mechanism": mechanism, "tls": uses_tls(server)}
        login = getattr(auth_data, "login", None)
        password = getattr(auth_data, "password", None)
        rec["login"] = login.decode("utf-8", "replace") if login is not None else None
        rec["password"] = password.decode("utf-8", "replace") if password is not None else None
        with open(self.path, "a", encoding="utf-8") as f:
            f.write(json.dumps(rec, ensure_ascii=False) + "\n")
        if self.refuse:
            return AuthResult(success=False, handled=False)
        return AuthResult(success=True)


class RefusingStartTls(SMTP):
    """Offers STARTTLS and turns it down when asked, as a server whose TLS is out of order does."""

    async def smtp_STARTTLS(self, arg):
        await self.push("454 4.7.0 TLS not available due to temporary reason")


class CloseInData(asyncio.Protocol):
    """Answers the commands, then drops the connection once part of the message text arrived."""

    def __init__(self, folder):
        self.folder = folder

    def connection_made(self, transport):
        self.transport = transport
        self.buf = b""
        self.in_data = False
        self.received = 0
        transport.write(b"220 localhost ESMTP test\r\n")

    def data_received(self, data):
        if self.in_data:
            self.received += len(data)
            self.drop()
            return
        self.buf += data
        while b"\r\n" in self.buf and not self.in_data:
            line, self.buf = self.buf.split(b"\r\n", 1)
            verb = line[:4].upper()
            if verb == b"EHLO":
                self.transport.write(b"250-localhost\r\n250 8BITMIME\r\n")
            elif verb == b"DATA":
                self.transport.write(b"354 End data with <CR><LF>.<CR><LF>\r\n")
                self.in_data = True
                self.received = len(self.buf)
                self.buf = b""
                if self.received:
                    self.drop()
            elif verb == b"QUIT":
                self.transport.write(b"221 Bye\r\n")
                self.transport.close()
            else:
                self.transport.write(b"250 OK\r\n")

    def drop(self):
        if self.received > 64:
            with open(os.path.join(self.folder, "dropped"), "a") as f:
                f.write("%d\n" % self.received)
            self.transport.abort()


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--folder", required=True)
    p.add_argument("--mode", default="plain", choices=["plain", "implicit-tls", "starttls", "starttls-offered", "starttls-refused",
                                                     "close-in-data"])
    p.add_argument("--cert")
    p.add_argument("--key")
    p.add_argument("--reject", action="append", default=[])
    p.add_argument("--refuse-auth", action="store_true")
    p.add_argument("--require-auth", action="store_true")
    p.add_argument("--no-parse", action="store_true")
    p.add_argument("--hold")
    p.add_argument("--hold-seconds", type=float, default=10.0)
    a = p.parse_args()

    loop = asyncio.new_event_loop()
    asyncio.set_event_loop(loop)
    tls = None
    if a.mode in ("implicit-tls", "starttls", "starttls-offered", "starttls-refused"):
        tls = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        tls.load_cert_chain(a.cert, a.key)

    if a.mode == "close-in-data":
        factory = lambda: CloseInData(a.folder)
    else:
        handler = Handler(a.folder, a.reject, not a.no_parse, a.hold, a.hold_seconds)
        auth = Authenticator(a.folder, a.refuse_auth)

        def factory():
            kwargs = dict(authenticator=auth, auth_require_tls=False, data_size_limit=None,
                          hostname="localhost", loop=loop, auth_required=a.require_auth)
            if a.mode == "starttls":
                kwargs.update(tls_context=tls, require_starttls=True)
            elif a.mode in ("starttls-offered", "starttls-refused"):
                kwargs.update(tls_context=tls, require_starttls=False)
            return (RefusingStartTls if a.mode == "starttls-refused" else SMTP)(handler, **kwargs)

    server = loop.run_until_complete(loop.create_server(
        factory, "127.0.0.1", 0, ssl=tls if a.mode == "implicit-tls" else None))
    port = server.sockets[0].getsockname()[1]
    print("READY %d" % port, flush=True)
    try:
        loop.run_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    sys.exit(main())
