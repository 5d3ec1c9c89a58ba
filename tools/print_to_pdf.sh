#!/bin/sh
# The port of the run command's PDF printer: Wine pipes the PostScript of
# one print into this script, which makes it a PDF file of its own in the
# prints folder, "Sheet 1.pdf", "Sheet 2.pdf" and so on: one more than the
# highest number there, so that a new print never replaces an earlier one.
#   print_to_pdf.sh PRINTS-FOLDER < print.ps
set -u
if [ "$#" -ne 1 ]; then
  echo "usage: print_to_pdf.sh PRINTS-FOLDER < print.ps" >&2
  exit 2
fi
folder=$1
mkdir -p "$folder" || exit 1
part=$(mktemp "$folder/.printing.XXXXXX") || exit 1
trap 'rm -f "$part"' EXIT
# A print is a file like any other the user makes (mktemp's is private).
chmod "$(printf '%o' $((0666 & ~0$(umask))))" "$part"
if ! ps2pdf - "$part"; then
  echo "print_to_pdf: ps2pdf could not turn the print into a PDF file" >&2
  exit 1
fi
highest=0
for file in "$folder"/Sheet\ *.pdf; do
  number=${file##*/Sheet }
  number=${number%.pdf}
  case $number in '' | *[!0-9]*) continue ;; esac
  [ "$number" -gt "$highest" ] && highest=$number
done
# The name is taken by creating the file: two prints that end together
# each get their own.
number=$((highest + 1))
while ! (set -C; : >"$folder/Sheet $number.pdf") 2>/dev/null; do
  number=$((number + 1))
done
mv -f "$part" "$folder/Sheet $number.pdf" || exit 1
