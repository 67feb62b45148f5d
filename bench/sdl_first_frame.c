/* The least an SDL program does to show something: a window, its surface
   (shared memory with the X server, no GL behind it, as the window's own
   surface view) filled and presented once. It prints the wall clock (microseconds since
   the epoch) when the frame is out, and ends: the yardstick for the window's
   time to its first frame (bench/window_first_frame.py). */
#include <SDL.h>
#include <stdio.h>
#include <sys/time.h>

int main(void) {
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window = SDL_CreateWindow("first frame", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 480, 0);
  if (!window) return 1;
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  SDL_FillRect(surface, NULL, SDL_MapRGB(surface->format, 0, 0, 170));
  SDL_UpdateWindowSurface(window);
  struct timeval now;
  gettimeofday(&now, NULL);
  printf("frame %lld\n", (long long)now.tv_sec * 1000000 + now.tv_usec);
  fflush(stdout);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
