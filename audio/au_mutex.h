// A POSIX mutex with default attributes: one guards each audio device (the
// audio thread mixes under it) and one each song player.
#pragma once

#include <pthread.h>

class AuMutex {
 public:
  AuMutex() { pthread_mutex_init(&m_mutex, nullptr); }
  ~AuMutex() { pthread_mutex_destroy(&m_mutex); }
  AuMutex(const AuMutex&) = delete;
  AuMutex& operator=(const AuMutex&) = delete;

  void lock() { pthread_mutex_lock(&m_mutex); }
  // False when another thread holds it; the caller retries later.
  bool tryLock() { return pthread_mutex_trylock(&m_mutex) == 0; }
  void unlock() { pthread_mutex_unlock(&m_mutex); }

 private:
  pthread_mutex_t m_mutex;
};
