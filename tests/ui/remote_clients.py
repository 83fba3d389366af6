#!/usr/bin/env python3
"""Clients that misuse the rigctl server, for its tests, on 127.0.0.1.

  remote_clients.py trickle PORT COUNT SECONDS
      COUNT clients each send one byte of a request every 0.1 s and never end the line. Prints
      "connected" once all are in, then, for each, what the server sent before it closed the
      connection, or "open" for one still open after SECONDS.
  remote_clients.py flood PORT REQUESTS
      One client sends REQUESTS requests at once, "F 1000", "F 1001" and so on, and never reads
      its answers; then a second client asks "f". Prints "sent" once both have sent, then the
      second's answer: the frequency of the last of the flooder's requests run before it.
  remote_clients.py burst PORT COUNT
      Prints "ready", waits for a line on its input, then opens COUNT connections at once, each
      asking \\chk_vfo. Prints how many were answered within a second (the system's first retry
      of a connection it had no room for comes after a second).
"""
import select
import socket
import sys
import time

HOST = "127.0.0.1"


def trickle(port, count, seconds):
    clients = [socket.create_connection((HOST, port)) for _ in range(count)]
    print("connected", flush=True)
    received = [b""] * count
    closed = [False] * count
    request = b"\\chk_vfo"
    end = time.monotonic() + seconds
    sent = 0
    while time.monotonic() < end and not all(closed):
        for n, client in enumerate(clients):
            if closed[n]:
                continue
            try:
                client.send(request[sent % len(request):][:1])
            except OSError:
                pass
            while True:
                try:
                    got = client.recv(256, socket.MSG_DONTWAIT)
                except BlockingIOError:
                    break
                except OSError:
                    got = b""
                if not got:
                    closed[n] = True
                    break
                received[n] += got
        sent += 1
        time.sleep(0.1)
    for n, client in enumerate(clients):
        print(repr(received[n].decode()) if closed[n] else "open")
        client.close()


def flood(port, requests):
    flooder = socket.create_connection((HOST, port))
    flooder.sendall(b"".join(b"F %d\n" % (1000 + n) for n in range(requests)))
    asking = socket.create_connection((HOST, port), timeout=60)
    asking.sendall(b"f\n")
    print("sent", flush=True)
    print(asking.makefile("rb").readline().decode().strip())
    flooder.close()


def burst(port, count):
    print("ready", flush=True)
    sys.stdin.readline()
    start = time.monotonic()
    pending = {}
    for _ in range(count):
        client = socket.socket()
        client.setblocking(False)
        client.connect_ex((HOST, port))
        pending[client.fileno()] = client
    # Each asks as soon as its connection is made, and is answered once it is taken.
    asked = set()
    answered = 0
    while pending and time.monotonic() - start < 3:
        to_ask = [c for f, c in pending.items() if f not in asked]
        readable, writable, _ = select.select(list(pending.values()), to_ask, [], 0.05)
        for client in writable:
            if client.getsockopt(socket.SOL_SOCKET, socket.SO_ERROR) == 0:
                client.send(b"\\chk_vfo\n")
                asked.add(client.fileno())
        for client in readable:
            try:
                got = client.recv(64)
            except OSError:
                got = b""
            if got and time.monotonic() - start < 1:
                answered += 1
            del pending[client.fileno()]
            client.close()
    for client in pending.values():
        client.close()
    print(answered)


if __name__ == "__main__":
    mode, port = sys.argv[1], int(sys.argv[2])
    if mode == "trickle":
        trickle(port, int(sys.argv[3]), float(sys.argv[4]))
    elif mode == "flood":
        flood(port, int(sys.argv[3]))
    elif mode == "burst":
        burst(port, int(sys.argv[3]))
