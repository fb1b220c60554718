#include "platform/gtk/picture_scaler.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace platform::gtk {
namespace {

// One axis of ClipTogether: [to0, to0 + toLength) shows [from0, from0 + fromLength),
// clipped to [0, targetLength) and [0, pictureLength).
bool ClipAxis(int& to0, int& toLength, int& from0, int& fromLength, int targetLength, int pictureLength) {
  const double scale = static_cast<double>(fromLength) / toLength;  // picture pixels a target pixel
  const double lo = std::max({static_cast<double>(to0), 0.0, to0 - from0 / scale});
  const double hi = std::min({static_cast<double>(to0 + toLength), static_cast<double>(targetLength),
                              to0 + (pictureLength - from0) / scale});
  const int t0 = static_cast<int>(std::ceil(lo - 1e-9)), t1 = static_cast<int>(std::floor(hi + 1e-9));
  if (t1 <= t0 || pictureLength <= 0) return false;
  const int f0 = std::clamp(static_cast<int>(std::lround(from0 + (t0 - to0) * scale)), 0, pictureLength - 1);
  const int f1 = std::clamp(static_cast<int>(std::lround(from0 + (t1 - to0) * scale)), f0 + 1, pictureLength);
  to0 = t0;
  toLength = t1 - t0;
  from0 = f0;
  fromLength = f1 - f0;
  return true;
}

// Clips `to` to the target and `from` to the picture, cutting the other
// rectangle in proportion; false when nothing is left to draw.
bool ClipTogether(Rect& to, Rect& from, Size target, Size picture) {
  if (to.Empty() || from.Empty()) return false;
  return ClipAxis(to.x, to.width, from.x, from.width, target.width, picture.width) &&
         ClipAxis(to.y, to.height, from.y, from.height, target.height, picture.height);
}

// Down to half size, two taps each way (plain bilinear) is filter enough.
bool TwoTapsSuffice(Rect from, Size to) { return from.width <= 2 * to.width && from.height <= 2 * to.height; }

// Linear filtering. Left to itself the resampler widens the filter as a picture
// shrinks; down to half size two taps each way (plain bilinear) look the same
// and cost a fifth less. Pictures shrunk further keep the wider filter, which
// spares their fine detail the aliasing.
GstStructure* ScaleOptions(Rect from, Size to) {
  const unsigned taps = TwoTapsSuffice(from, to) ? 2u : 0u;  // 0: the resampler's choice
  return gst_structure_new("GstVideoConverter", GST_VIDEO_CONVERTER_OPT_RESAMPLER_METHOD,
                           GST_TYPE_VIDEO_RESAMPLER_METHOD, GST_VIDEO_RESAMPLER_METHOD_LINEAR,
                           GST_VIDEO_CONVERTER_OPT_RESAMPLER_TAPS, G_TYPE_UINT, taps,
                           GST_VIDEO_CONVERTER_OPT_SRC_X, G_TYPE_INT, from.x, GST_VIDEO_CONVERTER_OPT_SRC_Y, G_TYPE_INT,
                           from.y, GST_VIDEO_CONVERTER_OPT_SRC_WIDTH, G_TYPE_INT, from.width,
                           GST_VIDEO_CONVERTER_OPT_SRC_HEIGHT, G_TYPE_INT, from.height, nullptr);
}

// Only the pixels of `to` are written.
GstStructure* ConvertOptions(Rect from, Rect to) {
  return gst_structure_new(
      "GstVideoConverter", GST_VIDEO_CONVERTER_OPT_SRC_X, G_TYPE_INT, from.x, GST_VIDEO_CONVERTER_OPT_SRC_Y,
      G_TYPE_INT, from.y, GST_VIDEO_CONVERTER_OPT_SRC_WIDTH, G_TYPE_INT, from.width,
      GST_VIDEO_CONVERTER_OPT_SRC_HEIGHT, G_TYPE_INT, from.height, GST_VIDEO_CONVERTER_OPT_DEST_X, G_TYPE_INT, to.x,
      GST_VIDEO_CONVERTER_OPT_DEST_Y, G_TYPE_INT, to.y, GST_VIDEO_CONVERTER_OPT_DEST_WIDTH, G_TYPE_INT, to.width,
      GST_VIDEO_CONVERTER_OPT_DEST_HEIGHT, G_TYPE_INT, to.height, GST_VIDEO_CONVERTER_OPT_FILL_BORDER, G_TYPE_BOOLEAN,
      FALSE, nullptr);
}

// The converter fills the fourth bytes; bitmaps keep them 0. (Having the
// converter set them to 0 takes it off its fast paths: three times the time.)
void ClearFourthBytes(Bitmap& target, Rect area) {
  for (int y = area.y; y < area.Bottom(); ++y) {
    std::uint32_t* row = target.Row(y) + area.x;
    for (int x = 0; x < area.width; ++x) row[x] &= 0x00FFFFFFu;
  }
}

// A converter changes neither the frame rate nor the interlacing.
void KeepTiming(const GstVideoInfo& from, GstVideoInfo& to) {
  GST_VIDEO_INFO_FPS_N(&to) = GST_VIDEO_INFO_FPS_N(&from);
  GST_VIDEO_INFO_FPS_D(&to) = GST_VIDEO_INFO_FPS_D(&from);
  GST_VIDEO_INFO_INTERLACE_MODE(&to) = GST_VIDEO_INFO_INTERLACE_MODE(&from);
}

// How PlanarYuvScaler is to read pictures of `info`, when it can and is the
// faster way: on a machine with its vector instructions, 8-bit YUV in three
// planes, progressive, in a colour matrix it knows, and not shrunk below half
// size.
std::optional<PlanarYuvFormat> PlanarFormat(const GstVideoInfo& info, Rect to, Rect from) {
  if (!PlanarYuvScaler::MachineHasVectors()) return std::nullopt;
  const GstVideoFormatInfo* format = info.finfo;
  if (!GST_VIDEO_FORMAT_INFO_IS_YUV(format) || GST_VIDEO_FORMAT_INFO_N_PLANES(format) != 3 ||
      GST_VIDEO_FORMAT_INFO_N_COMPONENTS(format) != 3 || GST_VIDEO_FORMAT_INFO_IS_TILED(format) ||
      GST_VIDEO_INFO_INTERLACE_MODE(&info) != GST_VIDEO_INTERLACE_MODE_PROGRESSIVE)
    return std::nullopt;
  for (int component = 0; component < 3; ++component)
    if (GST_VIDEO_FORMAT_INFO_DEPTH(format, component) != 8 || GST_VIDEO_FORMAT_INFO_PSTRIDE(format, component) != 1)
      return std::nullopt;
  if (!TwoTapsSuffice(from, to.GetSize())) return std::nullopt;
  PlanarYuvFormat planar;
  if (!gst_video_color_matrix_get_Kr_Kb(info.colorimetry.matrix, &planar.kr, &planar.kb)) return std::nullopt;
  planar.fullRange = info.colorimetry.range == GST_VIDEO_COLOR_RANGE_0_255;
  planar.chromaShiftX = GST_VIDEO_FORMAT_INFO_W_SUB(format, GST_VIDEO_COMP_U);
  planar.chromaShiftY = GST_VIDEO_FORMAT_INFO_H_SUB(format, GST_VIDEO_COMP_U);
  planar.chromaCositedX = (info.chroma_site & GST_VIDEO_CHROMA_SITE_H_COSITED) != 0;
  planar.chromaCositedY = (info.chroma_site & GST_VIDEO_CHROMA_SITE_V_COSITED) != 0;
  return planar;
}

PlanarYuvPicture PlanesOf(const GstVideoFrame& frame) {
  PlanarYuvPicture picture;
  const int components[] = {GST_VIDEO_COMP_Y, GST_VIDEO_COMP_U, GST_VIDEO_COMP_V};
  for (int i = 0; i < 3; ++i) {
    picture.planes[i] = static_cast<const std::uint8_t*>(GST_VIDEO_FRAME_COMP_DATA(&frame, components[i]));
    picture.strides[i] = GST_VIDEO_FRAME_COMP_STRIDE(&frame, components[i]);
  }
  return picture;
}

}  // namespace

PictureScaler::~PictureScaler() { Reset(); }

void PictureScaler::Reset() {
  if (scale_ != nullptr) gst_video_converter_free(scale_);
  if (convert_ != nullptr) gst_video_converter_free(convert_);
  if (scaled_ != nullptr) gst_buffer_unref(scaled_);
  scale_ = convert_ = nullptr;
  scaled_ = nullptr;
  planar_.reset();
  prepared_ = false;
}

bool PictureScaler::Prepare(const GstVideoInfo& in, const Bitmap& target, Rect to, Rect from) {
  const Size targetSize{target.Width(), target.Height()};
  if (prepared_ && gst_video_info_is_equal(&in, &in_) && targetSize == targetSize_ && to == to_ && from == from_)
    return planar_ || convert_ != nullptr;
  Reset();
  prepared_ = true;
  in_ = in;
  targetSize_ = targetSize;
  to_ = to;
  from_ = from;
  if (const std::optional<PlanarYuvFormat> planar = PlanarFormat(in, to, from)) {
    planar_.emplace(*planar, to, from);
    return true;
  }
  gst_video_info_set_format(&out_, GST_VIDEO_FORMAT_BGRx, targetSize.width, targetSize.height);
  GST_VIDEO_INFO_PLANE_STRIDE(&out_, 0) = target.Stride();
  GST_VIDEO_INFO_SIZE(&out_) = static_cast<gsize>(target.Stride()) * targetSize.height;
  KeepTiming(in, out_);

  const GstVideoInfo* convertFrom = &in;
  Rect convertSource = from;
  if (from.GetSize() != to.GetSize()) {
    // Scaled in the picture's own format and colours: the conversion comes after.
    gst_video_info_set_format(&scaledInfo_, GST_VIDEO_INFO_FORMAT(&in), to.width, to.height);
    scaledInfo_.colorimetry = in.colorimetry;
    scaledInfo_.chroma_site = in.chroma_site;
    KeepTiming(in, scaledInfo_);
    scale_ = gst_video_converter_new(const_cast<GstVideoInfo*>(&in), &scaledInfo_, ScaleOptions(from, to.GetSize()));
    scaled_ = gst_buffer_new_allocate(nullptr, GST_VIDEO_INFO_SIZE(&scaledInfo_), nullptr);
    if (scale_ == nullptr || scaled_ == nullptr) {
      GST_WARNING("pictures in %s cannot be scaled", gst_video_format_to_string(GST_VIDEO_INFO_FORMAT(&in)));
      return false;
    }
    convertFrom = &scaledInfo_;
    convertSource = {0, 0, to.width, to.height};
  }
  convert_ = gst_video_converter_new(const_cast<GstVideoInfo*>(convertFrom), &out_, ConvertOptions(convertSource, to));
  if (convert_ == nullptr) GST_WARNING("pictures in %s cannot be shown", gst_video_format_to_string(GST_VIDEO_INFO_FORMAT(&in)));
  return convert_ != nullptr;
}

void PictureScaler::Draw(const VideoPicture& picture, Bitmap& target, Rect to, Rect from) {
  if (target.Empty() || !ClipTogether(to, from, {target.Width(), target.Height()}, picture.NativeSize())) return;
  const GstVideoFrame& source = picture.Frame();
  if (!Prepare(source.info, target, to, from)) return;
  if (planar_) {
    planar_->Draw(PlanesOf(source), target);
    return;
  }
  const gsize size = GST_VIDEO_INFO_SIZE(&out_);
  GstBuffer* pixels = gst_buffer_new_wrapped_full(static_cast<GstMemoryFlags>(0), target.Row(0), size, 0, size,
                                                  nullptr, nullptr);
  GstVideoFrame out;
  if (gst_video_frame_map(&out, &out_, pixels, GST_MAP_WRITE)) {
    if (scale_ == nullptr) {
      gst_video_converter_frame(convert_, &source, &out);
    } else {
      GstVideoFrame scaled;
      if (gst_video_frame_map(&scaled, &scaledInfo_, scaled_, GST_MAP_READWRITE)) {
        gst_video_converter_frame(scale_, &source, &scaled);
        gst_video_converter_frame(convert_, &scaled, &out);
        gst_video_frame_unmap(&scaled);
      }
    }
    gst_video_frame_unmap(&out);
  }
  gst_buffer_unref(pixels);
  ClearFourthBytes(target, to);
}

}  // namespace platform::gtk
