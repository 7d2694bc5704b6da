#!/usr/bin/env python3
"""A Unix-socket relay to a PostgreSQL server that loses the answer to the first COMMIT.

Usage: commit_dropper.py SERVER_SOCKET_FOLDER RELAY_FOLDER [drop|drop-exit|pass]
The relay listens as RELAY_FOLDER/.s.PGSQL.5432. With drop (the default), the first COMMIT a
client sends reaches the server; once the server has answered it (so the transaction has ended),
both connections are closed without passing the answer on. drop-exit then also ends the relay, so
the server cannot be reached through it; pass loses nothing. Everything else passes unchanged.
Prints "ready".
"""
import os
import select
import socket
import sys
import threading

SOCKET = ".s.PGSQL.5432"
upstream_folder, relay_folder = sys.argv[1], sys.argv[2]
mode = sys.argv[3] if len(sys.argv) > 3 else "drop"
state = {"dropped": mode == "pass"}
lock = threading.Lock()


def serve(client):
    upstream = socket.socket(socket.AF_UNIX)
    upstream.connect(os.path.join(upstream_folder, SOCKET))
    swallow = False
    try:
        while True:
            readable, _, _ = select.select([client, upstream], [], [])
            if client in readable:
                data = client.recv(65536)
                if not data:
                    break
                with lock:
                    if not state["dropped"] and b"COMMIT" in data:
                        state["dropped"] = True
                        swallow = True
                upstream.sendall(data)
            if upstream in readable:
                data = upstream.recv(65536)
                if not data:
                    break
                if swallow:
                    if mode == "drop-exit":
                        os.unlink(os.path.join(relay_folder, SOCKET))
                        os._exit(0)
                    break
                client.sendall(data)
    except OSError:
        pass
    finally:
        client.close()
        upstream.close()


listener = socket.socket(socket.AF_UNIX)
listener.bind(os.path.join(relay_folder, SOCKET))
listener.listen(16)
print("ready", flush=True)
while True:
    connection, _ = listener.accept()
    threading.Thread(target=serve, args=(connection,), daemon=True).start()
