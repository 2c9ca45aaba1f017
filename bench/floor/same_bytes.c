/* The physical limit of a start-up: a tiny static program that writes the bytes a program wrote
 * for its first screen (read from a file) to the terminal in one write, then waits for its end.
 * Its time is the kernel's program start and the terminal taking the bytes, nothing else.
 *
 *   same_bytes BYTES_FILE */
#include <fcntl.h>
#include <unistd.h>

static char bytes[1 << 20];

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const int in = open(argv[1], O_RDONLY | O_CLOEXEC);
  if (in < 0) return 1;
  ssize_t length = 0, n;
  while (length < (ssize_t)sizeof bytes && (n = read(in, bytes + length, sizeof bytes - (size_t)length)) > 0)
    length += n;
  close(in);
  for (ssize_t done = 0; done < length; done += n)
    if ((n = write(STDOUT_FILENO, bytes + done, (size_t)(length - done))) <= 0) return 1;
  char key;
  while (read(STDIN_FILENO, &key, 1) > 0) {
  }
  return 0;
}
