#!/usr/bin/env python3
"""Prints the stored form of the settings-lock password given in VOQ_LOCK_PASSWORD.

The earlier hash, given as the one argument, is printed again while it still matches
the password, so a new configuration changes nothing; otherwise a new hash with a
fresh salt is made. The form is the one core/lockpassword.cpp writes and accepts.
"""
import hashlib
import hmac
import os
import sys

SCHEME = "pbkdf2-sha256"
ITERATIONS = 100000
SALT_BYTES = 16
KEY_BYTES = 32


def derive(password, salt):
    return hashlib.pbkdf2_hmac("sha256", password, salt, ITERATIONS, KEY_BYTES)


def still_matches(stored, password):
    parts = stored.split("$")
    if len(parts) != 4 or parts[0] != SCHEME or parts[1] != str(ITERATIONS):
        return False
    try:
        salt = bytes.fromhex(parts[2])
        key = bytes.fromhex(parts[3])
    except ValueError:
        return False
    return len(salt) == SALT_BYTES and hmac.compare_digest(derive(password, salt), key)


def main():
    password = os.environ["VOQ_LOCK_PASSWORD"].encode("utf-8")
    earlier = sys.argv[1] if len(sys.argv) > 1 else ""
    if still_matches(earlier, password):
        print(earlier)
        return
    salt = os.urandom(SALT_BYTES)
    print(f"{SCHEME}${ITERATIONS}${salt.hex()}${derive(password, salt).hex()}")


main()
