/* The tests' pointer: joins the compositor's seat as a pointer device (wlroots' virtual pointer),
 * then moves it by the given steps, each "dx,dy" in pixels, a tenth of a second apart, and leaves.
 * A headless compositor has no input devices, so clients there never get a pointer otherwise.
 * Usage: virtual_pointer DX,DY [DX,DY ...]   (WAYLAND_DISPLAY names the compositor)
 * Exit status 0 when every step was sent, 1 when the compositor has no virtual pointers. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <wayland-client.h>

#include "virtual-pointer-client-protocol.h"

static struct zwlr_virtual_pointer_manager_v1* manager;
static struct wl_seat* seat;

static void Global(void* data, struct wl_registry* registry, uint32_t name, const char* interface,
                   uint32_t version) {
  (void)data;
  (void)version;
  if (strcmp(interface, "zwlr_virtual_pointer_manager_v1") == 0)
    manager = wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1);
  else if (strcmp(interface, "wl_seat") == 0 && !seat)
    seat = wl_registry_bind(registry, name, &wl_seat_interface, 1);
}

static void GlobalRemove(void* data, struct wl_registry* registry, uint32_t name) {
  (void)data;
  (void)registry;
  (void)name;
}

static const struct wl_registry_listener kRegistry = {Global, GlobalRemove};

int main(int argc, char** argv) {
  struct wl_display* display = wl_display_connect(NULL);
  if (!display) {
    fprintf(stderr, "virtual_pointer: no compositor\n");
    return 1;
  }
  struct wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &kRegistry, NULL);
  wl_display_roundtrip(display);
  if (!manager) {
    fprintf(stderr, "virtual_pointer: the compositor offers no virtual pointer\n");
    return 1;
  }
  struct zwlr_virtual_pointer_v1* pointer =
      zwlr_virtual_pointer_manager_v1_create_virtual_pointer(manager, seat);
  wl_display_roundtrip(display);
  /* Let clients take up the new pointer before it moves. */
  struct timespec pause = {0, 300 * 1000 * 1000};
  nanosleep(&pause, NULL);
  uint32_t t = 0;
  for (int i = 1; i < argc; ++i) {
    double dx = 0, dy = 0;
    if (sscanf(argv[i], "%lf,%lf", &dx, &dy) != 2) {
      fprintf(stderr, "virtual_pointer: not a step: %s\n", argv[i]);
      return 2;
    }
    zwlr_virtual_pointer_v1_motion(pointer, t += 100, wl_fixed_from_double(dx), wl_fixed_from_double(dy));
    zwlr_virtual_pointer_v1_frame(pointer);
    wl_display_roundtrip(display);
    pause.tv_nsec = 100 * 1000 * 1000;
    nanosleep(&pause, NULL);
  }
  /* Every proxy goes before the connection, so a leak checker finds nothing left over. */
  zwlr_virtual_pointer_v1_destroy(pointer);
  zwlr_virtual_pointer_manager_v1_destroy(manager);
  if (seat) wl_seat_destroy(seat);
  wl_registry_destroy(registry);
  wl_display_disconnect(display);
  return 0;
}
