#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Brings the translation catalogues up to date with the texts of sources/,
# platform/, runners/ and qml/ (tr(), QT_TRANSLATE_NOOP(), qsTr() and the
# like), then lists what is left to translate.
#
#   scripts/update-translations.sh [lupdate options] [CATALOGUE.ts ...]
#
# Without catalogues it updates every translations/*.ts. Translations already
# made stay; a new text comes in "unfinished", with no translation, and the
# build leaves it English until it is translated (in Qt Linguist, or in the
# .ts file: fill in the translation and remove type="unfinished"). A text that
# left the sources stays as "vanished", so that a reworded text is offered its
# old translation; -no-obsolete drops them. It fails where lupdate warns
# that it cannot take a text. LUPDATE names another lupdate.
set -euo pipefail

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
qtbin=/usr/lib/qt5/bin
lupdate=${LUPDATE:-$qtbin/lupdate}
lconvert=$(dirname "$lupdate")/lconvert

options=()
catalogues=()
for argument in "$@"; do
    case "$argument" in
        -*) options+=("$argument") ;;
        *) catalogues+=("$(realpath "$argument")") ;;
    esac
done
if [ ${#catalogues[@]} -eq 0 ]; then
    catalogues=("$top"/translations/*.ts)
fi

cd "$top"
# No source locations: line numbers would change the catalogue at every edit.
# What lupdate warns about (a tr() outside a class, say) is a text that
# cannot be translated: it fails the refresh.
warnings=$("$lupdate" -silent -locations none "${options[@]}" sources platform runners qml -ts "${catalogues[@]}" 2>&1 >/dev/null)

for catalogue in "${catalogues[@]}"; do
    # Each unfinished text as a po entry ("Context|", the text, a proposal if
    # any), after the po header.
    untranslated=$("$lconvert" -no-obsolete -no-finished -of po -i "$catalogue" | awk 'seen; /^$/ { seen = 1 }')
    count=$(grep -c '^msgctxt' <<<"$untranslated" || true)
    if [ "$count" -gt 0 ]; then
        printf '%s: %d texts to translate:\n\n%s\n' "${catalogue#"$top"/}" "$count" "$untranslated"
    else
        echo "${catalogue#"$top"/}: every text is translated"
    fi
done
if [ -n "$warnings" ]; then
    printf 'lupdate cannot take these texts into the catalogues:\n%s\n' "$warnings" >&2
    exit 1
fi
