#include "platform/gtk/video_picture.h"

#include <algorithm>
#include <vector>

namespace platform::gtk {
namespace {

constexpr std::uint32_t kColourBits = 0x00FFFFFF;

// Copies pixels, clearing the unused fourth bytes; in blocks of a fixed size,
// which the compiler turns into vector instructions.
void CopyRow(const std::uint32_t* __restrict in, std::uint32_t* __restrict out, int count) {
  constexpr int kBlock = 8;
  int x = 0;
  for (; x + kBlock <= count; x += kBlock)
    for (int i = 0; i < kBlock; ++i) out[x + i] = in[x + i] & kColourBits;
  for (; x < count; ++x) out[x] = in[x] & kColourBits;
}

}  // namespace

std::shared_ptr<const VideoPicture> VideoPicture::FromSamples(GstSample* shown, GstSample* decoded,
                                                             Size decodedSize) {
  std::shared_ptr<VideoPicture> picture(new VideoPicture());
  picture->decoded_ = decoded;
  if (shown == nullptr) return nullptr;
  // The mapped frame holds its own reference to the buffer. The sample goes at
  // once: appsink reuses its sample objects and must find them unshared.
  GstCaps* caps = gst_sample_get_caps(shown);
  GstBuffer* buffer = gst_sample_get_buffer(shown);
  GstVideoInfo info;
  const bool mapped = caps != nullptr && buffer != nullptr && gst_video_info_from_caps(&info, caps) &&
                      GST_VIDEO_INFO_FORMAT(&info) == GST_VIDEO_FORMAT_BGRx &&
                      gst_video_frame_map(&picture->frame_, &info, buffer, GST_MAP_READ);
  gst_sample_unref(shown);
  if (!mapped) return nullptr;
  const bool known = decoded != nullptr && decodedSize.width > 0 && decodedSize.height > 0;
  picture->nativeSize_ = known ? decodedSize : picture->GetSize();
  return picture;
}

VideoPicture::~VideoPicture() {
  if (frame_.buffer != nullptr) gst_video_frame_unmap(&frame_);
  if (decoded_ != nullptr) gst_sample_unref(decoded_);
}

const std::uint32_t* VideoPicture::Row(int y) const {
  const auto* pixels = static_cast<const std::uint8_t*>(GST_VIDEO_FRAME_PLANE_DATA(&frame_, 0));
  return reinterpret_cast<const std::uint32_t*>(pixels + static_cast<std::ptrdiff_t>(y) * GST_VIDEO_FRAME_PLANE_STRIDE(&frame_, 0));
}

void VideoPicture::DrawInto(Bitmap& target, Rect to, Rect from) const {
  if (to.Empty() || from.Empty() || target.Empty()) return;
  const int x0 = std::max(to.x, 0), x1 = std::min(to.Right(), target.Width());
  const int y0 = std::max(to.y, 0), y1 = std::min(to.Bottom(), target.Height());
  if (x0 >= x1 || y0 >= y1) return;
  if (from.GetSize() == to.GetSize()) {
    // The picture was scaled to this size on its way here: rows are copied as they are.
    const int sx0 = from.x + (x0 - to.x);
    const int count = std::min(x1, to.x + Width() - from.x) - x0;
    if (sx0 < 0 || count <= 0) return;
    for (int y = y0; y < y1; ++y) {
      const int sy = from.y + (y - to.y);
      if (sy >= 0 && sy < Height()) CopyRow(Row(sy) + sx0, target.Row(y) + x0, count);
    }
    return;
  }
  // The source column of every target column, or -1 outside the picture.
  std::vector<int> columns(static_cast<std::size_t>(x1 - x0));
  for (int x = x0; x < x1; ++x) {
    const int sx = from.x + static_cast<int>(static_cast<long long>(x - to.x) * from.width / to.width);
    columns[x - x0] = sx >= 0 && sx < Width() ? sx : -1;
  }
  for (int y = y0; y < y1; ++y) {
    const int sy = from.y + static_cast<int>(static_cast<long long>(y - to.y) * from.height / to.height);
    if (sy < 0 || sy >= Height()) continue;
    const std::uint32_t* in = Row(sy);
    std::uint32_t* out = target.Row(y) + x0;
    for (std::size_t c = 0; c < columns.size(); ++c)
      if (columns[c] >= 0) out[c] = in[columns[c]] & kColourBits;
  }
}

Bitmap VideoPicture::ShownBitmap() const {
  Bitmap bitmap(Width(), Height());
  for (int y = 0; y < Height(); ++y) CopyRow(Row(y), bitmap.Row(y), Width());
  return bitmap;
}

Bitmap VideoPicture::NativeBitmap() const {
  GstVideoInfo in;
  GstBuffer* buffer = decoded_ != nullptr ? gst_sample_get_buffer(decoded_) : nullptr;
  if (buffer == nullptr || !gst_video_info_from_caps(&in, gst_sample_get_caps(decoded_))) return ShownBitmap();
  GstVideoInfo out;
  gst_video_info_set_format(&out, GST_VIDEO_FORMAT_BGRx, GST_VIDEO_INFO_WIDTH(&in), GST_VIDEO_INFO_HEIGHT(&in));
  // A conversion of the pixel format only: the rest of the description stays.
  GST_VIDEO_INFO_FPS_N(&out) = GST_VIDEO_INFO_FPS_N(&in);
  GST_VIDEO_INFO_FPS_D(&out) = GST_VIDEO_INFO_FPS_D(&in);
  GST_VIDEO_INFO_PAR_N(&out) = GST_VIDEO_INFO_PAR_N(&in);
  GST_VIDEO_INFO_PAR_D(&out) = GST_VIDEO_INFO_PAR_D(&in);
  GstVideoFrame source{}, converted{};
  GstBuffer* outBuffer = gst_buffer_new_allocate(nullptr, GST_VIDEO_INFO_SIZE(&out), nullptr);
  Bitmap bitmap;
  if (gst_video_frame_map(&source, &in, buffer, GST_MAP_READ)) {
    if (gst_video_frame_map(&converted, &out, outBuffer, GST_MAP_WRITE)) {
      GstVideoConverter* converter = gst_video_converter_new(&in, &out, nullptr);
      if (converter != nullptr) {
        gst_video_converter_frame(converter, &source, &converted);
        gst_video_converter_free(converter);
        bitmap = Bitmap(GST_VIDEO_INFO_WIDTH(&out), GST_VIDEO_INFO_HEIGHT(&out));
        const auto* pixels = static_cast<const std::uint8_t*>(GST_VIDEO_FRAME_PLANE_DATA(&converted, 0));
        const int stride = GST_VIDEO_FRAME_PLANE_STRIDE(&converted, 0);
        for (int y = 0; y < bitmap.Height(); ++y)
          CopyRow(reinterpret_cast<const std::uint32_t*>(pixels + static_cast<std::ptrdiff_t>(y) * stride),
                  bitmap.Row(y), bitmap.Width());
      }
      gst_video_frame_unmap(&converted);
    }
    gst_video_frame_unmap(&source);
  }
  gst_buffer_unref(outBuffer);
  return bitmap.Empty() ? ShownBitmap() : bitmap;
}

}  // namespace platform::gtk
