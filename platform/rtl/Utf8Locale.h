// The program's texts, file names and what the programs it starts read and print are UTF-8,
// whatever locale the caller gave it. Where the caller's character set is not UTF-8 (LANG unset:
// the POSIX locale of a fresh container, cron or `su -`; LANG=C; a locale named but not installed)
// every program started from it (a word processor reading an export, xdg-open given a Chinese
// file name) would read and print Chinese as "?", and the toolkit (from Qt 6.5) would switch its
// own process's character set with a complaint on the error output.
#pragma once

// Sets LC_CTYPE in the environment to the UTF-8 form of the caller's language ("zh_CN.UTF-8" for
// "zh_CN.GB18030"), or to C.UTF-8 when that is not installed or the language is C or POSIX, when
// the character set the environment names is not UTF-8 or not installed; the process takes it up
// when it reads its locale (the toolkit's start does) and every program it starts inherits it.
// The other categories (messages, numbers, dates, order) stay what the caller gave: an LC_ALL is
// spread over them. Nothing changes when the caller's character set is UTF-8, or when no UTF-8
// locale is installed at all. Call at the start of main, before any thread runs: it changes the
// environment.
void UseUtf8CharacterSet();
