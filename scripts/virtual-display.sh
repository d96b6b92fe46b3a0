# Sourced by the scripts that run the board on a virtual screen, as a kitchen PC runs it: an X
# server of its own without a window manager.
#
# start_virtual_display WxH FOLDER: Xvfb picks a free display number; its screen memory is kept
# in FOLDER/Xvfb_screen0 (a picture of exactly what the screen shows: convert xwd:...). Sets
# DISPLAY (exported) and xvfb (the server's process).
start_virtual_display() {
    mkdir -p "$2"
    rm -f "$2/display"
    # -noreset: the server does not reset when its last client leaves (a board that a test ends
    # and starts again would find it resetting).
    Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp -noreset -fbdir "$2" 3>"$2/display" \
        >/dev/null 2>&1 &
    xvfb=$!
    for _ in $(seq 100); do
        [[ -s $2/display ]] && break
        sleep 0.1
    done
    export DISPLAY=:$(tr -d '\n' <"$2/display")
}
