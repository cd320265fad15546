# Sourced by a session script: PipeWire, then WirePlumber, which links a screen cast to the
# program that reads it. WirePlumber gives up at once when PipeWire is not listening yet, and
# a cast is then never linked: it starts once PipeWire's socket is there.
pipewire &
for _ in $(seq 100); do [ -S "$XDG_RUNTIME_DIR/pipewire-0" ] && break; sleep 0.1; done
wireplumber &
